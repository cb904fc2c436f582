/*
 * Checks the include lines of the source tree against the layer table in the architecture notes.
 * readGraph turns the table into allowed folders and owners of external headers, folderOf assigns
 * a path to a layer, and violations walks the files and returns one message per breach. One test
 * runs this on the real sources, the other on a small tree with known breaches, which shows that
 * the checker does find them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The asset folder's parent, under which docs and src are looked up.
const fs::path kRoot = fs::path(SNIPER_TEST_ASSETS) / "..";

// The layer graph as the architecture notes write it, in the fenced block
// under "## Layers": "FOLDER -> FOLDER ..." says what a folder may include
// besides itself; "only FOLDER: <PREFIX ..." says which folder alone may
// include headers starting with those prefixes.
struct LayerGraph {
    // A folder is known only if it is a key here, even when it may include nothing else.
    std::map<std::string, std::set<std::string>> allowed;
    std::map<std::string, std::string> externalOwner;  // header prefix -> folder
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;) found.push_back(word);
    return found;
}

LayerGraph readGraph(std::istream& notes) {
    LayerGraph graph;
    bool inSection = false, inBlock = false;
    for (std::string line; std::getline(notes, line);) {
        // Another second-level heading ends the section. A "### " line does not start with "## ",
        // so subheadings leave it open.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Layers";
        if (!inSection) continue;
        // Matches the start of the line only, so a fence with a language name after it opens the
        // block as well.
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) continue;
        const std::vector<std::string> w = words(line);
        // "platform/core ->" has just two words: it inserts an empty set, which still makes the
        // folder a layer.
        if (w.size() >= 2 && w[1] == "->") {
            graph.allowed[w[0]].insert(w.begin() + 2, w.end());
        } else if (w.size() >= 3 && w[0] == "only") {
            // Drops the colon: "platform/physics:" becomes "platform/physics".
            const std::string owner = w[1].substr(0, w[1].size() - 1);
            // Drops the leading angle bracket, so "<bt" is stored as "bt"; several prefixes may
            // share one line.
            for (std::size_t i = 2; i < w.size(); ++i) graph.externalOwner[w[i].substr(1)] = owner;
        }
    }
    return graph;
}

// The folder a path under src/ belongs to: the longest folder the graph names.
std::string folderOf(const LayerGraph& graph, const std::string& path) {
    // Stays empty when no folder matches. The added slash stops "platform/ui" from claiming a path
    // such as "platform/uikit/A.h", and the size test lets a nested folder win over its parent.
    std::string best;
    for (const auto& [folder, deps] : graph.allowed)
        if ((path.rfind(folder + "/", 0) == 0) && folder.size() > best.size()) best = folder;
    return best;
}

// "FILE: includes X, which FOLDER may not" for every include against the graph.
std::vector<std::string> violations(const LayerGraph& graph, const fs::path& src) {
    std::vector<std::string> found;
    // Quoted includes are checked by folder, angle-bracket ones by header prefix, so the two forms
    // are kept apart.
    const std::regex local(R"(^\s*#\s*include\s+"([^"]+)\")"), system(R"(^\s*#\s*include\s+<([^>]+)>)");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        // Generic form has forward slashes on every platform, as the graph's folder names do.
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string from = folderOf(graph, file);
        // Reported and not skipped, so a new folder cannot escape the check by being left out of
        // the notes.
        if (from.empty()) {
            found.push_back(file + ": in no layer of the graph");
            continue;
        }
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, m, local)) {
                const std::string to = folderOf(graph, m[1].str());
                // A quoted path outside the graph's folders is passed over, and a folder may
                // include itself. The at() cannot throw, since folderOf returned one of the map's
                // own keys.
                if (!to.empty() && to != from && !graph.allowed.at(from).count(to))
                    found.push_back(file + ": includes " + m[1].str() + ", which " + from + " may not");
            } else if (std::regex_search(line, m, system)) {
                // With prefix "bt", <btBulletDynamicsCommon.h> is a breach from each folder but
                // its owner.
                for (const auto& [prefix, owner] : graph.externalOwner)
                    if (m[1].str().rfind(prefix, 0) == 0 && owner != from)
                        found.push_back(file + ": includes <" + m[1].str() + ">, which only " + owner +
                                        " may");
            }
        }
    }
    return found;
}

LayerGraph shippedGraph() {
    std::ifstream notes(kRoot / "docs" / "architecture.md");
    return readGraph(notes);
}

TEST(LayerGraphTest, EveryIncludeOfTheSourcesFollowsTheGraphOfTheArchitectureNotes) {
    const LayerGraph graph = shippedGraph();
    // Notes that cannot be opened read as an empty graph, so this stops the test with a clear
    // reason before the walk.
    ASSERT_GT(graph.allowed.size(), 10u) << "the notes lost their layer table";
    const std::vector<std::string> found = violations(graph, kRoot / "src");
    // Joined into one text so that a single failure shows all breaches.
    std::string report;
    for (const std::string& line : found) report += line + "\n";
    EXPECT_TRUE(found.empty()) << report;
}

TEST(LayerGraphTest, AnIncludeAgainstTheGraphIsFound) {
    // Two of the four includes below are allowed, physics using core and physics using its own
    // library, and must stay out of the result.
    const testsupport::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "platform" / "core");
    fs::create_directories(dir / "platform" / "physics");
    std::ofstream(dir / "platform" / "core" / "Engine.h") << "#include \"platform/physics/PhysicsWorld.h\"\n";
    std::ofstream(dir / "platform" / "core" / "Time.h") << "#include <btBulletDynamicsCommon.h>\n";
    std::ofstream(dir / "platform" / "physics" / "PhysicsWorld.h")
        << "#include \"platform/core/Time.h\"\n#include <btBulletDynamicsCommon.h>\n";
    std::istringstream notes(
        "## Layers\n```\nplatform/core ->\nplatform/physics -> platform/core\nonly platform/physics: "
        "<bt\n```\n");
    const std::vector<std::string> found = violations(readGraph(notes), dir);
    // Directory order is unspecified, so the messages are compared as a set.
    const std::set<std::string> got(found.begin(), found.end());
    EXPECT_EQ(
        got,
        (std::set<std::string>{
            "platform/core/Engine.h: includes platform/physics/PhysicsWorld.h, which platform/core may not",
            "platform/core/Time.h: includes <btBulletDynamicsCommon.h>, which only platform/physics may",
        }));
}

}  // namespace
