#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace testsupport {

// Points the user's cache folder ($XDG_CACHE_HOME) at a fresh directory while it lives, so a test sees only
// the cache entries it made; the old setting comes back afterwards.
class CacheHome {
public:
    CacheHome() {
        if (const char* old = getenv("XDG_CACHE_HOME")) old_ = old;
        setenv("XDG_CACHE_HOME", home_.path().c_str(), 1);
    }
    ~CacheHome() {
        if (old_.empty())
            unsetenv("XDG_CACHE_HOME");
        else
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

    const std::filesystem::path& path() const { return home_.path(); }

private:
    TempDir home_;
    std::string old_;
};

}  // namespace testsupport
