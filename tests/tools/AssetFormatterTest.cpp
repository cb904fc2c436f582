/*
 * Checks the asset formatter at three levels: the text it lays out for a JSON value, the input its
 * parser refuses, and a whole run over a directory tree. Layout cases compare exact text, since
 * the formatter is meant to give one form for any spelling of the same data. The run tests build a
 * small tree in a temporary directory and look at the exit code, both output streams and the files
 * left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "format/AssetFormatter.h"
#include "support/TempDir.h"

namespace {

using tools::AssetFormatter;
using Json = nlohmann::ordered_json;

// Takes the same parse and layout steps for raw input and for text already laid out, which lets a
// test feed the result back in.
std::string formatted(const std::string& text) { return AssetFormatter::layout(AssetFormatter::parse(text)); }

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LayoutCase {
    const char* what;
    const char* input;
    const char* expected;
};

// GoogleTest finds this through the type's namespace and prints the description when it names a
// parameter, in place of the raw bytes of the struct.
void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.what; }

class AssetLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AssetLayout, WritesTheOneForm) {
    SCOPED_TRACE(GetParam().what);
    const std::string once = formatted(GetParam().input);
    EXPECT_EQ(once, GetParam().expected);
    // The output must be a fixed point; otherwise a file just rewritten would be listed again by
    // the next check.
    EXPECT_EQ(formatted(once), once) << "a second pass changes the text";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AssetLayout,
    ::testing::Values(
        LayoutCase{
            "what fits stays on one line, nested records included, members keep their order",
            R"({"z":{"type":"Image","fields":{"sprite":"button"}},"a":[0.0,1e3,1],"e":[],"o":{}})",
            "{\"z\": {\"type\": \"Image\", \"fields\": {\"sprite\": \"button\"}}, \"a\": [0.0, 1000.0, 1], "
            "\"e\": [], \"o\": {}}\n"},
        LayoutCase{"escaped and non-ASCII text", R"(["a\"b\u00e9\n", null, true])",
                   "[\"a\\\"b\xc3\xa9\\n\", null, true]\n"}));

Json member(const std::string& key, std::size_t letters) { return Json{{key, std::string(letters, 'a')}}; }

TEST(AssetLayoutWidth, WhatDoesNotFitOpensOneLevelAtATime) {
    // Two spaces, the key and the comma: "fits": {"s": "..."}, is 110 columns with 90 letters.
    Json value = Json::object();
    value["fits"] = member("s", 90);
    // One letter more makes 111 columns, so this record opens while its neighbour stays closed.
    value["over"] = member("s", 91);
    // Stays on one line although the root around it is open: each value is measured by itself.
    value["list"] = Json::array({member("s", 10), Json::array({1, 2, 3})});
    EXPECT_EQ(AssetFormatter::layout(value),
              "{\n  \"fits\": {\"s\": \"" + std::string(90, 'a') + "\"},\n  \"over\": {\n    \"s\": \"" +
                  std::string(91, 'a') + "\"\n  },\n  \"list\": [{\"s\": \"aaaaaaaaaa\"}, [1, 2, 3]]\n}\n");
}

// The same key may appear in a parent and its child or in two array elements, but not twice in one
// object, even with another member in between. The cut-off input may throw another exception type,
// so only the base class is asked for.
TEST(AssetFormatterParse, RefusesARepeatedKeyAtAnyDepthButNotAcrossObjects) {
    EXPECT_THROW(AssetFormatter::parse(R"({"a":1,"a":2})"), std::runtime_error);
    EXPECT_THROW(AssetFormatter::parse(R"({"o":[{"k":1,"b":{},"k":2}]})"), std::runtime_error);
    EXPECT_NO_THROW(AssetFormatter::parse(R"({"k":{"k":1},"o":[{"k":1},{"k":2}]})"));
    EXPECT_THROW(AssetFormatter::parse(R"({"a":)"), std::exception);
}

TEST(AssetFormatterRun, CheckListsWhatWouldChangeAndWriteRewritesIt) {
    testsupport::TempDir dir;
    const std::string clean = "{\"position\": [1, 0, 4]}\n";
    dir.write("scenes/clean.json", clean);
    dir.write("prefabs/deep/messy.json", R"({"position":[1,0,4]})");
    // Not valid JSON, yet no error is expected, so the run has to pass over files without the
    // .json ending.
    dir.write("notes.txt", "{ not json");
    // A second path to the messy file. The check must list that file once, under its real path,
    // and the rewrite must not replace the link with a regular file.
    std::filesystem::create_symlink(dir.path() / "prefabs/deep/messy.json", dir.path() / "link.json");

    std::ostringstream out, errors;
    // Check returns 1 when something would change and 0 when nothing would; Write returns 0 after
    // rewriting.
    EXPECT_EQ(AssetFormatter::run(dir.path(), AssetFormatter::Mode::Check, out, errors), 1);
    EXPECT_EQ(out.str(), (dir.path() / "prefabs/deep/messy.json").string() + "\n");
    // Check only reports: the file still has its old text.
    EXPECT_EQ(contents(dir.path() / "prefabs/deep/messy.json"), R"({"position":[1,0,4]})");

    std::ostringstream written;
    EXPECT_EQ(AssetFormatter::run(dir.path(), AssetFormatter::Mode::Write, written, errors), 0);
    EXPECT_EQ(contents(dir.path() / "prefabs/deep/messy.json"), clean);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.json"));
    EXPECT_EQ(errors.str(), "");

    std::ostringstream again;
    EXPECT_EQ(AssetFormatter::run(dir.path(), AssetFormatter::Mode::Check, again, errors), 0);
    EXPECT_EQ(again.str(), "");
}

// Exit code 2 stands for trouble. Both bad files are named in one run, so the first failure does
// not end the walk, and even in Write mode the text on disk is kept.
TEST(AssetFormatterRun, LeavesABrokenFileAsItIsAndSaysWhy) {
    testsupport::TempDir dir;
    const std::string broken = R"({"a":1,"a":2})";
    dir.write("broken.json", broken);
    dir.write("truncated.json", R"({"a":[1,)");

    std::ostringstream out, errors;
    EXPECT_EQ(AssetFormatter::run(dir.path(), AssetFormatter::Mode::Write, out, errors), 2);
    EXPECT_EQ(contents(dir.path() / "broken.json"), broken);
    EXPECT_NE(errors.str().find((dir.path() / "broken.json").string() + ": repeated key \"a\""),
              std::string::npos)
        << errors.str();
    EXPECT_NE(errors.str().find((dir.path() / "truncated.json").string() + ": "), std::string::npos);
    // A root that does not exist counts as trouble too, not as an empty tree with nothing to
    // change.
    EXPECT_EQ(AssetFormatter::run(dir.path() / "missing", AssetFormatter::Mode::Check, out, errors), 2);
}

}  // namespace
