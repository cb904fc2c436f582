#pragma once

#include <string>
#include <utility>

namespace engine {

// The name of a sprite a field draws. Scene files may name only the pictures of
// the asset directory's ui/ folder (SpriteFiles); the empty name is a plain box of the colour.
class SpriteName {
public:
    SpriteName() = default;
    SpriteName(std::string name) : name_(std::move(name)) {}
    SpriteName(const char* name) : name_(name) {}

    operator const std::string&() const { return name_; }
    const std::string& str() const { return name_; }
    bool empty() const { return name_.empty(); }
    friend bool operator==(const SpriteName& a, const SpriteName& b) = default;

private:
    std::string name_;
};

}  // namespace engine
