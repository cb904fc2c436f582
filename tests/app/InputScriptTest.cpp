/*
 * Checks how input scripts are parsed and refused, without running any. One table maps single
 * lines to the command they must produce, and another maps bad sources to the exact error text,
 * including file and line. Further tests cover the size limit, line counting, the shortening of
 * long words in messages and paths that cannot be loaded as a script. The refusal tests work
 * alike: the call must throw InputScriptError, and reaching the statement after it is a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"

namespace engine {
namespace {

using Kind = InputScript::Kind;

// The expected parts of one parsed command. The field member has a default because just the
// expect-field rows set it; the other rows leave it out and so require it to be empty.
struct GoodLine {
    std::string line;
    Kind kind;
    std::string text;
    std::string value;
    std::vector<float> numbers;
    std::string field = {};
};

class InputScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(InputScriptGoodLine, ReadsItsArguments) {
    const GoodLine& c = GetParam();
    const InputScript script = InputScript::parse(c.line, "input/t.txt");
    // Stops the test here if the count is wrong, since the next line indexes the first command.
    ASSERT_EQ(script.commands().size(), 1u);
    const auto& command = script.commands()[0];
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.value, c.value);
    // Exact comparison is sound because the fractions in the table, such as 0.25 and 1.5, have an
    // exact binary form. The 5.3 of an expect-field row is compared as text.
    EXPECT_EQ(command.numbers, c.numbers);
    EXPECT_EQ(command.field, c.field);
    EXPECT_EQ(command.line, 1);
}

// The rows also pin how words are normalised. "key r" becomes "R" and "LeftShift" becomes "Left
// Shift". Typed text loses its outer spaces but keeps the double space inside, and a click path
// may contain spaces. In expect-field the word with the dot separates the path from the value, and
// the value may have several words. The last row lets a tab before a command and a carriage return
// after it pass, so files with Windows line ends can be read.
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
        GoodLine{"key LeftShift", Kind::Key, "Left Shift", "", {}},
        GoodLine{"key Tab", Kind::Key, "Tab", "", {}},
        GoodLine{"pad-button dpdown", Kind::PadButton, "dpdown", "", {}},
        GoodLine{"pad-button-up a", Kind::PadButtonUp, "a", "", {}},
        GoodLine{"pad-stick right -1 0.5", Kind::PadStick, "right", "", {-1.0f, 0.5f}},
        GoodLine{"pad-trigger left 1", Kind::PadTrigger, "left", "", {1.0f}},
        GoodLine{"expect-text Canvas/Player/Name Agent Smith",
                 Kind::ExpectText,
                 "Canvas/Player/Name",
                 "Agent Smith",
                 {}},
        GoodLine{"expect-field Showroom/Bars/Damage Slider.value  5.3 ",
                 Kind::ExpectField,
                 "Showroom/Bars/Damage",
                 "5.3",
                 {},
                 "Slider.value"},
        GoodLine{"expect-field Hud/Title Text.text Gun 2 of 6",
                 Kind::ExpectField,
                 "Hud/Title",
                 "Gun 2 of 6",
                 {},
                 "Text.text"},
        GoodLine{"expect-heard shot_marten", Kind::ExpectHeard, "shot_marten", "", {}},
        GoodLine{"\tquit\r", Kind::Quit, "", "", {}}));

// The message is compared whole, so rewording an error in the parser means changing the rows that
// quote it.
struct BadLine {
    std::string source;
    std::string message;
};

class InputScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsRefusedWithFileAndLine) {
    try {
        InputScript::parse(GetParam().source, "input/rooftop.txt");
        // FAIL() records the failure and returns from the test. An exception of another type is
        // not caught here, and the test framework reports it as a failure too.
        FAIL() << "accepted: " << GetParam().source;
    } catch (const InputScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, InputScriptBadLine,
    ::testing::Values(
        BadLine{"jump", "input/rooftop.txt:1: unknown command \"jump\""},
        BadLine{"wait 1\n\n# note\nwait soon", "input/rooftop.txt:4: \"soon\" is not a number"},
        BadLine{"wait 1s", "input/rooftop.txt:1: \"1s\" is not a number"},
        BadLine{"wait", "input/rooftop.txt:1: usage: wait SECONDS"},
        BadLine{"wait -1", "input/rooftop.txt:1: \"-1\" is not a duration from 0 to 3600 seconds"},
        BadLine{"wait 3e38", "input/rooftop.txt:1: \"3e38\" is not a duration from 0 to 3600 seconds"},
        BadLine{"wait 1e400", "input/rooftop.txt:1: \"1e400\" is not a duration from 0 to 3600 seconds"},
        BadLine{"wait nan", "input/rooftop.txt:1: \"nan\" is not a duration from 0 to 3600 seconds"},
        BadLine{"hold Fire1 inf", "input/rooftop.txt:1: \"inf\" is not a duration from 0 to 3600 seconds"},
        BadLine{"hold Fire1 3600.5",
                "input/rooftop.txt:1: \"3600.5\" is not a duration from 0 to 3600 seconds"},
        BadLine{"hold Fire1", "input/rooftop.txt:1: usage: hold NAME SECONDS"},
        BadLine{"hold Shift 1", "input/rooftop.txt:1: unknown key \"Shift\""},
        BadLine{"key RR", "input/rooftop.txt:1: unknown key \"RR\""},
        BadLine{"pointer 1", "input/rooftop.txt:1: usage: pointer X Y"},
        BadLine{"drag 0 0 1 1 -2", "input/rooftop.txt:1: \"-2\" is not a duration from 0 to 3600 seconds"},
        BadLine{"drag 0 0 1 1 1e9", "input/rooftop.txt:1: \"1e9\" is not a duration from 0 to 3600 seconds"},
        BadLine{"move 3e38 0", "input/rooftop.txt:1: \"3e38\" is not a number from -100000 to 100000"},
        BadLine{"scroll -inf", "input/rooftop.txt:1: \"-inf\" is not a number from -100000 to 100000"},
        BadLine{"touch-down 1e30 5 5",
                "input/rooftop.txt:1: the finger must be a whole number from 0 to 9, not \"1e30\""},
        BadLine{"touch-up 0.5 5 5",
                "input/rooftop.txt:1: the finger must be a whole number from 0 to 9, not \"0.5\""},
        BadLine{"key \x1b[2J", "input/rooftop.txt:1: unknown key \"\\x1b[2J\""},
        BadLine{"click   # nothing", "input/rooftop.txt:1: usage: click PATH"},
        BadLine{"fire twice", "input/rooftop.txt:1: usage: fire"},
        BadLine{"expect-pref Gold", "input/rooftop.txt:1: usage: expect-pref KEY VALUE"},
        BadLine{"expect-field Hud/Bar Slider.value",
                "input/rooftop.txt:1: usage: expect-field PATH COMPONENT.FIELD VALUE"},
        BadLine{"expect-field Hud/Bar value 3",
                "input/rooftop.txt:1: usage: expect-field PATH COMPONENT.FIELD VALUE"},
        BadLine{"expect-field Hud/Bar Slider. 3",
                "input/rooftop.txt:1: usage: expect-field PATH COMPONENT.FIELD VALUE"},
        BadLine{"expect-field Hud/Bar .value 3",
                "input/rooftop.txt:1: usage: expect-field PATH COMPONENT.FIELD VALUE"},
        BadLine{"expect-heard", "input/rooftop.txt:1: usage: expect-heard CLIP"},
        BadLine{"pad-button x", "input/rooftop.txt:1: unknown gamepad button \"x\""},
        BadLine{"pad-stick up 0 0", "input/rooftop.txt:1: usage: pad-stick left|right X Y"},
        BadLine{"pad-stick right 1.5 0", "input/rooftop.txt:1: \"1.5\" is not a tilt from -1 to 1"},
        BadLine{"pad-trigger right -0.1", "input/rooftop.txt:1: \"-0.1\" is not a pull from 0 to 1"},
        BadLine{"pad-trigger right nan", "input/rooftop.txt:1: \"nan\" is not a pull from 0 to 1"}));

TEST(InputScript, AScriptOverTheSizeLimitIsRefusedWithItsFileAndSize) {
    // Fills the script with five-byte lines to just under the limit. With 1048576 bytes allowed,
    // 209715 lines make 1048575 bytes, which must still parse. One more line makes 1048580, which
    // must be refused.
    std::string source;
    while (source.size() <= InputScript::kMaxBytes - 5) source += "fire\n";
    EXPECT_EQ(InputScript::parse(source, "input/t.txt").commands().size(), source.size() / 5);
    source += "fire\n";
    try {
        InputScript::parse(source, "input/t.txt");
        FAIL() << "parsed a script of " << source.size() << " bytes";
    } catch (const InputScriptError& error) {
        EXPECT_EQ(std::string(error.what()), "input/t.txt: is " + std::to_string(source.size()) +
                                                 " bytes; an input script holds at most 1048576 (1 MiB)");
    }
}

TEST(InputScript, SkipsCommentsAndBlankLinesButKeepsLineNumbers) {
    const InputScript script = InputScript::parse("# rooftop run\n\n  wait 2 # settle\n#\nquit\n", "a.txt");
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].line, 3);
    EXPECT_EQ(script.commands()[1].line, 5);
    EXPECT_EQ(script.file(), "a.txt");
}

// A megabyte-long junk word is quoted by a short prefix, whichever message quotes it.
TEST(InputScript, RefusalsQuoteOnlyAPrefixOfALongWord) {
    // A million bytes is below the script size limit even with "pointer 1 " in front, so the
    // refusal comes from the word and not from the size of the source.
    const std::string junk(1'000'000, 'x');
    // The four sources put the junk where a command, a duration, a key and a coordinate are
    // expected, so different messages have to shorten it.
    for (const std::string& source : {junk, "wait " + junk, "key " + junk, "pointer 1 " + junk}) {
        try {
            InputScript::parse(source, "junk.input");
            // Records the failure without leaving the test, so the remaining sources are still
            // tried.
            ADD_FAILURE() << "accepted a junk word";
        } catch (const InputScriptError& error) {
            const std::string message = error.what();
            // The bound covers the whole message, with file name, wording and byte count. The full
            // length of the word must still be told, as the last check of this loop requires.
            EXPECT_LT(message.size(), 160u) << message.substr(0, 200);
            EXPECT_NE(message.find("\"xxxx"), std::string::npos) << message.substr(0, 200);
            EXPECT_NE(message.find("(1000000 bytes)"), std::string::npos) << message.substr(0, 200);
        }
    }
}

TEST(InputScript, ACutPrefixNeverEndsInsideAUtf8Character) {
    // Whole characters end after 1, 3, 5 bytes and so on. A prefix of 4 bytes would hold the "a",
    // one é and half of the next, so the cut has to move back to 3.
    std::string word = "a";                            // puts every two-byte character off the even cut
    for (int i = 0; i < 100; ++i) word += "\xc3\xa9";  // é
    try {
        InputScript::parse("key " + word, "a.txt");
        FAIL() << "accepted an unknown key";
    } catch (const InputScriptError& error) {
        const std::string message = error.what();
        // Takes what lies between the first quote and the closing quote that is followed by three
        // dots. The second argument is a length, hence the subtraction of the opening position and
        // one more for the quote itself.
        const std::string excerpt =
            message.substr(message.find('"') + 1, message.find("\"...") - message.find('"') - 1);
        ASSERT_FALSE(excerpt.empty()) << message;
        EXPECT_EQ(excerpt.size() % 2, 1u) << "the \"a\" and whole characters only: " << message;
    }
}

// A path that must not load, with the whole message expected for it. The path itself opens the
// message, as no line number applies.
struct UnreadableScript {
    std::string path;
    std::string message;
};

class InputScriptLoad : public ::testing::TestWithParam<UnreadableScript> {};

TEST_P(InputScriptLoad, NamesTheFileAndWhyItIsNoScript) {
    try {
        InputScript::load(GetParam().path);
        FAIL() << "loaded " << GetParam().path;
    } catch (const InputScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The rows use paths of a Unix-like system. /dev/zero never reaches an end, so it has to be
// refused by its file type before any attempt to read it whole.
INSTANTIATE_TEST_SUITE_P(
    Refusals, InputScriptLoad,
    ::testing::Values(
        UnreadableScript{"/nonexistent/input.txt", "/nonexistent/input.txt: cannot read the input script"},
        // A directory opens and reads as an empty script, which would run for ever without a window.
        UnreadableScript{"/", "/: is a directory, not an input script"},
        UnreadableScript{"/dev/zero", "/dev/zero: is not a regular file, not an input script"}));

}  // namespace
}  // namespace engine
