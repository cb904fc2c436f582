/*
 * Runs the separate drawer program through PictureProcess, which takes arguments and input on
 * construction and hands over the outcome in finish(). Refusals must come back as a readable
 * error, and several drawers must be able to run side by side without mixing their output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/pictures/PictureProcess.h"

namespace engine {
namespace {

TEST(PictureProcess, ADrawerRefusalComesBackAsItsOwnLine) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char* reason;
    } cases[] = {
        {{"draw", "0", "4", "4"}, svg, "bad side '0'"},
        {{"draw", "4", "4", "3"}, svg, "channels are 2 or 4"},
        {{"draw", "4"}, svg, "usage: sniper_picture"},
        {{"size"}, "<svg", "XML parse error"},
        {{"size"},
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)",
         "needs a width and a height"},
    };
    for (const auto& c : cases) {
        const PictureProcess::Result result = PictureProcess(c.arguments, c.input).finish();
        EXPECT_FALSE(result.ok) << c.reason;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        // The error must fit on one line, even where the drawer refuses its arguments with a usage
        // text.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

TEST(PictureProcess, SeveralDrawersRunAtOnceAndEachGivesItsOwnPicture) {
    // All six are started before the first finish(), so their lifetimes can overlap. Each has a
    // different width, which makes a swapped result visible.
    std::vector<std::unique_ptr<PictureProcess>> running;
    for (int side = 1; side <= 6; ++side)
        running.push_back(std::make_unique<PictureProcess>(
            std::vector<std::string>{"size"}, R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" +
                                                  std::to_string(side) + R"(" height="2"/>)"));
    // The last started is polled until it ends; its result is then taken as from any other.
    while (!running.back()->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(running.back()->done()) << "an ended drawer stays done";
    for (int side = 1; side <= 6; ++side) {
        const PictureProcess::Result result = running[side - 1]->finish();
        ASSERT_TRUE(result.ok) << result.error;
        // The size command prints width, height and colour kind: side 4 must give "4 2 grey". A
        // picture with nothing drawn in it counts as grey.
        EXPECT_EQ(std::string(result.output.begin(), result.output.end()),
                  std::to_string(side) + " 2 grey\n");
    }
}

}  // namespace
}  // namespace engine
