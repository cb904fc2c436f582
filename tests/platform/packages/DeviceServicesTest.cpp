/*
 * Checks the services through which a game reaches the device: opening web addresses,
 * reachability, quitting, the file of links and the system browser. An address is examined before
 * it goes to the opener, which a test can replace to record what gets through. The last test
 * changes the PATH of the whole process and starts a real child process through a shell script, so
 * it needs a POSIX system.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/DeviceServices.h"
#include "platform/packages/GameLinks.h"
#include "platform/packages/SystemBrowser.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace engine {
namespace {

TEST(DeviceServices, OnlyPlainWebAddressesReachTheOpener) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme may be in capitals, but other schemes, a missing host, blanks, line breaks and a
    // leading dash are refused. The last address has 20 + 3000 = 3020 characters and is too long.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"-https://example.org", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
        {"https://example.org/" + std::string(3000, 'a'), false},
    };
    Engine engine;
    DeviceServices& device = engine.service<DeviceServices>();
    std::vector<std::string> opened;
    // This opener reports success each time, so a false result from openUrl comes from the check
    // ahead of it.
    device.setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 40));
        const std::size_t before = opened.size();
        EXPECT_EQ(device.openUrl(c.url), c.opened);
        // The return value alone is not enough: a refused address must not have reached the opener
        // at all.
        EXPECT_EQ(opened.size(), before + (c.opened ? 1 : 0));
    }
    EXPECT_TRUE(engine.log().contains("Open URL: https://example.org/privacy"));
    EXPECT_TRUE(engine.log().contains("Open URL refused: the address starts with '-'"));
}

TEST(DeviceServices, HeadlessOnlyLogsAndNothingIsEverReachable) {
    Engine engine;
    DeviceServices& device = engine.service<DeviceServices>();
    EXPECT_TRUE(device.openUrl("https://example.org/store"));
    EXPECT_TRUE(engine.log().contains("Open URL: https://example.org/store"));
    EXPECT_EQ(device.reachability(), Reachability::NotReachable);
    device.quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(DeviceServices, TheLinksFileIsRefusedWithItsField) {
    const std::string good = "\"https://example.org/a\"";
    struct Case {
        std::string text;
        std::string refusal;
    };
    // The first row is a complete file; each other row leaves out, spoils, mistypes or adds one
    // key.
    const Case cases[] = {
        {"{\"privacyPolicyStart\": " + good + ", \"privacyPolicy\": " + good + ", \"storeListing\": " + good +
             "}",
         "(accepted)"},
        {"{\"privacyPolicyStart\": " + good + ", \"privacyPolicy\": " + good + "}",
         "links.json: -: -: storeListing: missing"},
        {"{\"privacyPolicyStart\": " + good + ", \"privacyPolicy\": \"-x\", \"storeListing\": " + good + "}",
         "links.json: -: -: privacyPolicy: the address starts with '-', which a program could read as an "
         "option"},
        {"{\"privacyPolicyStart\": 3, \"privacyPolicy\": " + good + ", \"storeListing\": " + good + "}",
         "links.json: -: -: privacyPolicyStart: expected a string"},
        {"{\"privacyPolicyStart\": " + good + ", \"privacyPolicy\": " + good + ", \"storeListing\": " + good +
             ", \"shop\": " + good + "}",
         "links.json: -: -: shop: unknown key"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        dir.write("links.json", c.text);
        EXPECT_EQ(testsupport::refusal([&] { GameLinks::load(dir.path()); }), c.refusal);
    }
}

// A stand-in opener on the PATH writes down the arguments it was given, one a line.
TEST(DeviceServices, TheBrowserGetsTheAddressAsOneArgumentAndNoShellReadsIt) {
    testsupport::TempDir dir;
    const std::filesystem::path heard = dir.path() / "heard";
    dir.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " + heard.string() +
                                  ".part\n/bin/mv " + heard.string() + ".part " + heard.string() + "\n");
    std::filesystem::permissions(dir.path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path() / "bin").string().c_str(), 1);
    // Through a shell, the part after ';' would make the file x.
    const std::string address = "https://example.org/a?b=1&c=2;touch${IFS}" + (dir.path() / "x").string();
    const bool started = SystemBrowser::open(address);
    // Restored before the ASSERT, which leaves the test on failure and would otherwise pass the
    // changed PATH on to later tests.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(started);
    // The child runs on its own, so this waits for its file, at most 500 times 10 ms, or about 5
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(heard); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(heard);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

}  // namespace
}  // namespace engine
