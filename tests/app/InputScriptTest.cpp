#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"

namespace engine {
namespace {

using Kind = InputScript::Kind;

struct GoodLine {
    std::string line;
    Kind kind;
    std::string text;
    std::string value;
    std::vector<float> numbers;
};

class InputScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(InputScriptGoodLine, ReadsItsArguments) {
    const GoodLine& c = GetParam();
    const InputScript script = InputScript::parse(c.line, "input/t.txt");
    ASSERT_EQ(script.commands().size(), 1u);
    const auto& command = script.commands()[0];
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.value, c.value);
    EXPECT_EQ(command.numbers, c.numbers);
    EXPECT_EQ(command.line, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, InputScriptGoodLine,
    ::testing::Values(
        GoodLine{"wait 1.5", Kind::Wait, "", "", {1.5f}},
        GoodLine{
            "click Canvas/Pause Panel/ResumeButton", Kind::Click, "Canvas/Pause Panel/ResumeButton", "", {}},
        GoodLine{"key r", Kind::Key, "R", "", {}}, GoodLine{"key Escape", Kind::Key, "Escape", "", {}},
        GoodLine{"hold Fire1 0.25", Kind::Hold, "Fire1", "", {0.25f}},
        GoodLine{"pointer 640 360", Kind::Pointer, "", "", {640.0f, 360.0f}},
        GoodLine{"drag 10 20 30 -40 0.5", Kind::Drag, "", "", {10.0f, 20.0f, 30.0f, -40.0f, 0.5f}},
        GoodLine{"scroll -2", Kind::Scroll, "", "", {-2.0f}},
        GoodLine{"aim Level/Enemies/Opponent1", Kind::Aim, "Level/Enemies/Opponent1", "", {}},
        GoodLine{"fire", Kind::Fire, "", "", {}}, GoodLine{"scope  # zoom in", Kind::Scope, "", "", {}},
        GoodLine{"type  Agent  Smith  ", Kind::Type, "Agent  Smith", "", {}},
        GoodLine{"expect-pref PlayerName Agent Smith", Kind::ExpectPref, "PlayerName", "Agent Smith", {}},
        GoodLine{"\tquit\r", Kind::Quit, "", "", {}}));

struct BadLine {
    std::string source;
    std::string message;
};

class InputScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsRefusedWithFileAndLine) {
    try {
        InputScript::parse(GetParam().source, "input/rooftop.txt");
        FAIL() << "accepted: " << GetParam().source;
    } catch (const InputScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, InputScriptBadLine,
    ::testing::Values(BadLine{"jump", "input/rooftop.txt:1: unknown command \"jump\""},
                      BadLine{"wait 1\n\n# note\nwait soon", "input/rooftop.txt:4: \"soon\" is not a number"},
                      BadLine{"wait 1s", "input/rooftop.txt:1: \"1s\" is not a number"},
                      BadLine{"wait", "input/rooftop.txt:1: usage: wait SECONDS"},
                      BadLine{"wait -1", "input/rooftop.txt:1: \"-1\" is a negative duration"},
                      BadLine{"hold Fire1", "input/rooftop.txt:1: usage: hold NAME SECONDS"},
                      BadLine{"hold Shift 1", "input/rooftop.txt:1: unknown key \"Shift\""},
                      BadLine{"key RR", "input/rooftop.txt:1: unknown key \"RR\""},
                      BadLine{"pointer 1", "input/rooftop.txt:1: usage: pointer X Y"},
                      BadLine{"drag 0 0 1 1 -2", "input/rooftop.txt:1: \"-2\" is a negative duration"},
                      BadLine{"click   # nothing", "input/rooftop.txt:1: usage: click PATH"},
                      BadLine{"fire twice", "input/rooftop.txt:1: usage: fire"},
                      BadLine{"expect-pref Gold", "input/rooftop.txt:1: usage: expect-pref KEY VALUE"}));

TEST(InputScript, SkipsCommentsAndBlankLinesButKeepsLineNumbers) {
    const InputScript script = InputScript::parse("# rooftop run\n\n  wait 2 # settle\n#\nquit\n", "a.txt");
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].line, 3);
    EXPECT_EQ(script.commands()[1].line, 5);
    EXPECT_EQ(script.file(), "a.txt");
}

TEST(InputScript, LoadNamesAMissingFile) {
    EXPECT_THROW(
        {
            try {
                InputScript::load("/nonexistent/input.txt");
            } catch (const InputScriptError& error) {
                EXPECT_EQ(std::string(error.what()), "/nonexistent/input.txt: cannot read the input script");
                throw;
            }
        },
        InputScriptError);
}

}  // namespace
}  // namespace engine
