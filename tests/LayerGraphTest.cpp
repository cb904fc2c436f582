#include <gtest/gtest.h>

#include <algorithm>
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

// Depth-first walk that reports each cycle once, from the first folder of it the walk meets.
void findCycles(const LayerGraph& graph, const std::string& folder, std::vector<std::string>& path,
                std::set<std::string>& done, std::vector<std::string>& found) {
    path.push_back(folder);
    for (const std::string& next : graph.allowed.at(folder)) {
        if (next == folder || !graph.allowed.count(next) || done.count(next)) continue;
        const auto open = std::find(path.begin(), path.end(), next);
        if (open == path.end()) {
            findCycles(graph, next, path, done, found);
            continue;
        }
        std::string cycle = "cycle:";
        for (auto it = open; it != path.end(); ++it) cycle += " " + *it + " ->";
        found.push_back(cycle + " " + next);
    }
    path.pop_back();
    done.insert(folder);
}

// What is wrong with the graph itself: a cycle, or a folder named after an arrow that has no line.
std::vector<std::string> graphProblems(const LayerGraph& graph) {
    std::vector<std::string> found;
    std::set<std::string> done;
    for (const auto& [folder, deps] : graph.allowed) {
        for (const std::string& dep : deps)
            if (!graph.allowed.count(dep))
                found.push_back(folder + ": names " + dep + ", which has no layer");
        std::vector<std::string> path;
        if (!done.count(folder)) findCycles(graph, folder, path, done, found);
    }
    return found;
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

std::string ownerOf(const LayerGraph& graph, const std::string& header) {
    for (const auto& [prefix, owner] : graph.externalOwner)
        if (header.rfind(prefix, 0) == 0) return owner;
    return "";
}

// A quoted include names a folder of the tree, or a library header of the folder that owns it.
void checkQuoted(const LayerGraph& graph, const std::string& file, const std::string& from,
                 const std::string& header, std::vector<std::string>& found) {
    const std::string to = folderOf(graph, header);
    if (!to.empty()) {
        if (to != from && !graph.allowed.at(from).count(to))
            found.push_back(file + ": includes " + header + ", which " + from + " may not");
        return;
    }
    const std::string owner = ownerOf(graph, header);
    if (owner.empty())
        found.push_back(file + ": includes \"" + header +
                        "\" with quotes, which names no folder of the tree");
    else if (owner != from)
        found.push_back(file + ": includes \"" + header + "\", which only " + owner + " may");
}

void checkSystem(const LayerGraph& graph, const std::string& file, const std::string& from,
                 const std::string& header, std::vector<std::string>& found) {
    const std::string owner = ownerOf(graph, header);
    if (!owner.empty() && owner != from)
        found.push_back(file + ": includes <" + header + ">, which only " + owner + " may");
}

// Every include against the graph, and every folder holding sources that the graph does not name
// (a file is never counted into the layer of a folder above its own).
std::vector<std::string> violations(const LayerGraph& graph, const fs::path& src) {
    std::vector<std::string> found;
    std::set<std::string> unnamed;
    const std::regex local(R"(^\s*#\s*include\s+"([^"]+)\")"), system(R"(^\s*#\s*include\s+<([^>]+)>)");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string from = fs::path(file).parent_path().generic_string();
        if (!graph.allowed.count(from)) {
            if (unnamed.insert(from).second) found.push_back(from + "/: in no layer of the graph");
            continue;
        }
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, m, local))
                checkQuoted(graph, file, from, m[1].str(), found);
            else if (std::regex_search(line, m, system))
                checkSystem(graph, file, from, m[1].str(), found);
        }
    }
    return found;
}

LayerGraph shippedGraph() {
    std::ifstream notes(kRoot / "docs" / "architecture.md");
    return readGraph(notes);
}

std::string lines(const std::vector<std::string>& found) {
    std::string report;
    for (const std::string& line : found) report += line + "\n";
    return report;
}

TEST(LayerGraphTest, EveryIncludeOfTheSourcesFollowsTheGraphOfTheArchitectureNotes) {
    const LayerGraph graph = shippedGraph();
    ASSERT_GT(graph.allowed.size(), 10u) << "the notes lost their layer table";
    const std::vector<std::string> found = violations(graph, kRoot / "src");
    EXPECT_TRUE(found.empty()) << lines(found);
}

TEST(LayerGraphTest, TheGraphOfTheArchitectureNotesPointsOneWay) {
    const std::vector<std::string> found = graphProblems(shippedGraph());
    EXPECT_TRUE(found.empty()) << lines(found);
}

const char* const kFixtureNotes =
    "## Layers\n```\nplatform/core ->\nplatform/physics -> platform/core\ngame -> platform/physics "
    "platform/core\nonly platform/physics: <bt\n```\n";

TEST(LayerGraphTest, EachKindOfIncludeAgainstTheGraphIsFoundInAFixtureTree) {
    struct Case {
        std::string file, text, expected;
    };
    const std::vector<Case> cases = {
        {"platform/core/Engine.h", "#include \"platform/physics/PhysicsWorld.h\"\n",
         "platform/core/Engine.h: includes platform/physics/PhysicsWorld.h, which platform/core may not"},
        {"platform/core/Time.h", "#include <btBulletDynamicsCommon.h>\n",
         "platform/core/Time.h: includes <btBulletDynamicsCommon.h>, which only platform/physics may"},
        {"game/Shot.cpp", "#include \"btBulletDynamicsCommon.h\"\n",
         "game/Shot.cpp: includes \"btBulletDynamicsCommon.h\", which only platform/physics may"},
        {"game/Menu.cpp", "#include \"imgui.h\"\n",
         "game/Menu.cpp: includes \"imgui.h\" with quotes, which names no folder of the tree"},
        {"game/menus/Shop.cpp", "#include \"platform/core/Time.h\"\n",
         "game/menus/: in no layer of the graph"},
        {"tools/Pack.cpp", "", "tools/: in no layer of the graph"},
    };
    for (const Case& c : cases) {
        const testsupport::TempDir scratch;
        // A folder keeping to the graph beside the fault: its own library quoted, its layers below.
        scratch.write("platform/physics/PhysicsWorld.h",
                      "#include \"platform/core/Time.h\"\n#include \"btBulletDynamicsCommon.h\"\n"
                      "#include <bt/Shape.h>\n");
        scratch.write(c.file, c.text);
        std::istringstream notes(kFixtureNotes);
        const std::vector<std::string> found = violations(readGraph(notes), scratch.path());
        EXPECT_EQ(found, std::vector<std::string>{c.expected}) << c.file;
    }
}

TEST(LayerGraphTest, ACycleOrAnUnknownFolderInTheGraphIsFound) {
    struct Case {
        std::string graph;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"core ->\nlevel -> profile core\nprofile -> profile core\n", {}},
        {"core ->\nlevel -> combat core\ncombat -> profile core\nprofile -> level core\n",
         {"cycle: combat -> profile -> level -> combat"}},
        {"core -> core\nlevel -> core menus\n", {"level: names menus, which has no layer"}},
    };
    for (const Case& c : cases) {
        std::istringstream notes("## Layers\n```\n" + c.graph + "```\n");
        EXPECT_EQ(graphProblems(readGraph(notes)), c.expected) << c.graph;
    }
}

}  // namespace
