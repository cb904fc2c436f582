/*
 * Drives runReportingFailures with bodies that throw or return, and checks the exit code it gives
 * back and the text it writes to the stream it was handed. The table test throws library
 * exceptions, the program's own errors and a plain int through one loop. The second test adds a
 * profile store error and a body that simply returns its own code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>

#include "app/FailureReport.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"

namespace {

// The message is searched for as a substring. Rows ending in a line break pin the end of the
// report, while the file system and JSON rows pin just a fragment, because the rest is the
// library's wording.
struct Escape {
    const char* name;
    std::function<void()> raise;
    int exitCode;
    std::string message;
};

// Counts line breaks, so text without a final one comes out one short. A result of 1 for a report
// also means that its line was ended.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Whatever escapes the run leaves one report and an exit code, never a terminate.
TEST(FailureReport, EveryEscapeBecomesOneReportAndAnExitCode) {
    const std::vector<Escape> escapes = {
        {"refused option", [] { throw OptionError("--seed is given twice"); }, 2,
         "sniper: --seed is given twice\n"},
        {"refused script", [] { throw engine::InputScriptError("a.input:3: usage: fire"); }, 2,
         "a.input:3: usage: fire\n"},
        {"no display", [] { throw engine::DisplayError("no display"); }, 1, "no display\n"},
        {"broken content", [] { throw engine::LoadError("scenes/a.json: -: -: -: cannot be read"); }, 1,
         "scenes/a.json: -: -: -: cannot be read\n"},
        {"out of memory", [] { throw std::bad_alloc(); }, 1, "sniper: out of memory\n"},
        {"file system",
         [] {
             throw std::filesystem::filesystem_error("cannot copy", "/from", "/to",
                                                     std::make_error_code(std::errc::no_space_on_device));
         },
         1, "/from"},
        {"JSON", [] { [[maybe_unused]] const auto parsed = nlohmann::json::parse("{"); }, 1,
         "sniper: [json.exception.parse_error"},
        {"JSON type", [] { (void)nlohmann::json(1).at("x"); }, 1, "sniper: [json.exception.type_error"},
        {"line breaks", [] { throw std::runtime_error("first\nsecond"); }, 1, "sniper: first second\n"},
        {"not an exception", [] { throw 42; }, 1, "sniper: stopped by an unknown failure\n"},
    };
    for (const Escape& escape : escapes) {
        std::ostringstream err;
        const int code = runReportingFailures(
            [&] {
                // If raise() came back without throwing, the body would return 0, which no row
                // expects.
                escape.raise();
                return 0;
            },
            err);
        EXPECT_EQ(code, escape.exitCode) << escape.name;
        EXPECT_NE(err.str().find(escape.message), std::string::npos) << escape.name << ": " << err.str();
        // This is what holds the "line breaks" row to a single line: had the break inside
        // "first\nsecond" been kept, the count would be 2.
        EXPECT_EQ(lines(err.str()), 1u) << escape.name << ": " << err.str();
    }
}

TEST(FailureReport, AProfileFailureGetsTheProfileReportAndABodysOwnCodePassesThrough) {
    std::ostringstream err;
    const int code = runReportingFailures(
        []() -> int {
            throw engine::PrefStoreError(engine::PrefStoreError::Kind::DiskFull, "/p/profile.db: full");
        },
        err);
    EXPECT_EQ(code, 1);
    // Position 0 means that the report opens with the error's own text, with no "sniper: " before
    // it. Anything after that first line is left open.
    EXPECT_EQ(err.str().find("/p/profile.db: full\n"), 0u) << err.str();

    std::ostringstream quiet;
    EXPECT_EQ(runReportingFailures([] { return 3; }, quiet), 3);
    EXPECT_EQ(quiet.str(), "");
}

}  // namespace
