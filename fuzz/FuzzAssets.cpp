/*
 * Builds a private asset directory under the system's temporary path and overwrites single files
 * in it with fuzzed bytes. The constructor creates the directory, copies the shipped folders that
 * were asked for and writes an empty build order. After that, write may run once per input, each
 * call replacing what the last one left.
 */
#include "FuzzAssets.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

fs::path makeTemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "sniper-fuzz-XXXXXX").string();
    // mkdtemp fills in the X characters inside the string itself, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    return pattern;
}

}  // namespace

FuzzAssets::FuzzAssets(std::initializer_list<const char*> shippedFolders) : root_(makeTemporaryDirectory()) {
    for (const char* folder : shippedFolders)
        fs::copy(fs::path(SNIPER_FUZZ_ASSETS) / folder, root_ / folder, fs::copy_options::recursive);
    // An engine reads the build order as soon as it is given an asset directory.
    std::ofstream(root_ / "build.json") << R"({"scenes": []})";
}

FuzzAssets::~FuzzAssets() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, because an exception leaving a
    // destructor would end the process.
    fs::remove_all(root_, ignored);
}

void FuzzAssets::write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Catches a failed open as well, since writing to an unopened stream also sets its fail state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace fuzzing
