#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace fuzzing {

// A temporary asset directory owned by this process, so the loaders read a fuzzed file from where
// they read real ones. It starts with an empty build order and copies of the named folders of the
// shipped assets (the files a fuzzed one may refer to), and is removed when the process ends normally.
class FuzzAssets {
public:
    explicit FuzzAssets(std::initializer_list<const char*> shippedFolders = {});
    ~FuzzAssets();
    FuzzAssets(const FuzzAssets&) = delete;
    FuzzAssets& operator=(const FuzzAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Replaces the file at `relative` with these bytes.
    void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const;

private:
    std::filesystem::path root_;
};

}  // namespace fuzzing
