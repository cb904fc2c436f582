/*
 * Runs staged scene loads in a real engine and checks the timing lines that the LoadTimings
 * service writes. A preparer service stretches the load over several frames of known minimum
 * length, which gives lower bounds for the reported figures. The scene is loaded twice, because
 * the lines about the first frame must appear for the first load and not for the second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/LoadTimings.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace {

// Keeps a scene preparing for a few frames, each of them a little long.
class SlowPreparer final : public engine::Service {
public:
    bool prepareScene(const std::vector<engine::GameObject*>&) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        // Says no three times and yes on the fourth call, so a load takes four preparing frames
        // until calls is set back to 0.
        return ++calls > 3;
    }
    int calls = 0;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

// Returns the seconds at the end of a timing line, which must have exactly three decimals. Any
// other line records a failure and gives -1, which also fails the lower bounds it is compared
// with.
double figure(const std::string& line) {
    static const std::regex form(R"(^timing: [a-z ]+ ([0-9]+\.[0-9]{3}) s$)");
    std::smatch match;
    if (!std::regex_match(line, match, form)) ADD_FAILURE() << "not a timing line: " << line;
    return match.empty() ? -1.0 : std::stod(match[1]);
}

TEST(LoadTimings, ReportsEachStagedLoadOnceItsFirstFramePlayed) {
    testsupport::TempDir dir;
    dir.write("build.json", R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"}]})");
    dir.write("scenes/yard.json", R"({"objects": [{"name": "Gate"}]})");
    engine::Engine engine;
    engine.setAssets(dir.path());
    SlowPreparer& preparer = engine.addService<SlowPreparer>();
    std::ostringstream out;
    engine.addService<LoadTimings>(engine, out);
    engine.scenes().setStaged(true);
    engine.scenes().load("Yard");
    // Four frames match the preparer's four calls, so the scene is done but no frame of it has
    // been played to its end.
    engine.stepFrames(4);
    ASSERT_TRUE(engine.scenes().loading().done);
    EXPECT_EQ(out.str(), "") << "the first played frame has not ended yet";
    engine.stepFrames(3);

    const std::vector<std::string> first = lines(out.str());
    ASSERT_EQ(first.size(), 4u) << out.str();
    EXPECT_EQ(first[0].rfind("timing: first frame ", 0), 0u);
    EXPECT_EQ(first[1].rfind("timing: first frame at unix time ", 0), 0u);
    EXPECT_EQ(first[2].rfind("timing: load ", 0), 0u);
    EXPECT_EQ(first[3].rfind("timing: longest load frame ", 0), 0u);
    const double load = figure(first[2]);
    const double longest = figure(first[3]);
    EXPECT_GE(longest, 0.003) << "a preparing frame is counted";
    // Four sleeps of 3 ms make at least 0.012 s. Half a millisecond is taken off because the
    // printed figure has just three decimals.
    EXPECT_GE(load, 4 * 0.003 - 0.0005) << "every frame of the load is counted";
    EXPECT_GE(load, longest);
    EXPECT_GE(figure(first[0]), load);

    out.str("");
    // Makes the second load as slow as the first. The five frames below are the four that prepare
    // and one that plays.
    preparer.calls = 0;
    engine.scenes().load("Yard");
    engine.stepFrames(5);
    const std::vector<std::string> again = lines(out.str());
    ASSERT_EQ(again.size(), 2u) << "the program's first frame is told once\n" << out.str();
    EXPECT_EQ(again[0].rfind("timing: load ", 0), 0u);
    EXPECT_GE(figure(again[0]), figure(again[1]));
}

}  // namespace
