// The file managers' actions: Dolphin's service menus pass desktop-file-validate, Nemo's and
// Caja's files have the keys their formats need, and every command they run does its job on
// real archives and files whose names hold blanks, quotes, a leading dash, a newline and
// letters beyond ASCII, selected together.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace quorvane::test {
namespace {

const fs::path kFolder = fs::path(QUORVANE_SOURCE_DIR) / "desktop" / "filemanager";

using Groups = std::map<std::string, std::map<std::string, std::string>>;

// A key file's groups and keys (the Desktop Entry syntax, which all three formats share).
Groups keyFile(const fs::path& file)
{
    Groups groups;
    std::istringstream in(readFile(file));
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
            group = line.substr(1, line.find(']') - 1);
        else if (const auto eq = line.find('='); eq != std::string::npos)
            groups[group][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return groups;
}

struct Action {
    std::string where;   // file and group, for messages
    std::string name;
    std::string exec;
};

// Every action of every file, with the command it runs.
std::vector<Action> allActions()
{
    std::vector<Action> actions;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        const std::string file = entry.path().filename().string();
        const Groups groups = keyFile(entry.path());
        for (const auto& [group, keys] : groups) {
            const bool dolphin = group.rfind("Desktop Action ", 0) == 0;
            const bool nemo = group == "Nemo Action";
            const bool caja = group.rfind("X-Action-Profile ", 0) == 0;
            if (dolphin || nemo || caja)
                actions.push_back({file + " [" + group + "]", keys.at("Name"), keys.at("Exec")});
        }
    }
    return actions;
}

std::vector<fs::path> filesEndingIn(const std::string& suffix)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) && (suffix != ".desktop" || !name.ends_with(".caja.desktop")))
            files.push_back(entry.path());
    }
    return files;
}

TEST(FileManagerActions, DolphinServiceMenusPassDesktopFileValidate)
{
    const auto files = filesEndingIn(".desktop");
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        const CommandResult r = run("desktop-file-validate " + shellQuote(file.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "") << file;
        // Never listed as a program of its own.
        EXPECT_EQ(keyFile(file)["Desktop Entry"]["NoDisplay"], "true") << file;
    }
}

TEST(FileManagerActions, NemoActionsHaveTheirKeys)
{
    const auto files = filesEndingIn(".nemo_action");
    ASSERT_EQ(files.size(), 3u);
    for (const fs::path& file : files) {
        Groups groups = keyFile(file);
        ASSERT_EQ(groups.size(), 1u) << file;
        auto& keys = groups["Nemo Action"];
        for (const char* key : {"Name", "Comment", "Exec", "Icon-Name", "Selection", "Dependencies"})
            EXPECT_FALSE(keys[key].empty()) << file << " " << key;
        EXPECT_TRUE(!keys["Mimetypes"].empty() || !keys["Extensions"].empty()) << file;
        // Nemo pastes the paths into the command line: in double quotes, escaped.
        EXPECT_EQ(keys["Quote"], "double") << file;
    }
}

TEST(FileManagerActions, CajaActionsHaveTheirKeys)
{
    const auto files = filesEndingIn(".caja.desktop");
    ASSERT_EQ(files.size(), 3u);
    for (const fs::path& file : files) {
        Groups groups = keyFile(file);
        EXPECT_EQ(groups["Desktop Entry"]["Type"], "Action") << file;
        EXPECT_FALSE(groups["Desktop Entry"]["Name"].empty()) << file;
        const std::string profiles = groups["Desktop Entry"]["Profiles"];
        ASSERT_FALSE(profiles.empty()) << file;
        const std::string profile = "X-Action-Profile " + profiles.substr(0, profiles.find(';'));
        ASSERT_TRUE(groups.count(profile)) << file << " " << profile;
        EXPECT_FALSE(groups[profile]["MimeTypes"].empty()) << file;
        EXPECT_EQ(groups[profile]["Schemes"], "file;") << file;
    }
}

TEST(FileManagerActions, EveryActionRunsQuorvaneZipWithTheOptionsEnded)
{
    const auto actions = allActions();
    EXPECT_EQ(actions.size(), 9u);
    for (const Action& action : actions) {
        EXPECT_EQ(action.exec.rfind("quorvane-zip ", 0), 0u) << action.where;
        // The selected paths come last, after "--", as separate arguments (no quotes or
        // escapes in the line for a file manager to get wrong).
        EXPECT_TRUE(action.exec.ends_with(" -- %F")) << action.where;
        EXPECT_EQ(action.exec.find_first_of("\"'\\`$"), std::string::npos) << action.where;
    }
}

// Names no file manager action may stumble on.
const std::vector<std::string> kHostileNames = {
    "my archive", "it's \"quoted\"", "-rf", "new\nline", "Übersicht åß",
};

std::string q(const fs::path& path) { return shellQuote(path.string()); }

// Runs an action's command as a file manager does: each selected path one argument, from
// the home folder (here: the root folder).
CommandResult runAction(const Action& action, const std::vector<fs::path>& selection)
{
    std::istringstream words(action.exec);
    std::string word, line = "cd / &&";
    while (words >> word) {
        if (word == "quorvane-zip") {
            line += " " + shellQuote(QUORVANE_ZIP_CLI);
        } else if (word == "%F") {
            for (const fs::path& path : selection)
                line += " " + q(path);
        } else {
            line += " " + shellQuote(word);
        }
    }
    return run(line);
}

// An archive holding a.txt and docs/b.txt.
void makeArchive(const fs::path& archive)
{
    TempDir src;
    writeFile(src / "a.txt", "alpha");
    writeFile(src / "docs" / "b.txt", "beta");
    const CommandResult r = run("cd " + q(src.path()) + " && " + shellQuote(QUORVANE_ZIP_CLI) + " add --recurse -- " +
                                q(archive) + " a.txt docs");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

std::set<std::string> listed(const fs::path& archive)
{
    const CommandResult r = run(shellQuote(QUORVANE_ZIP_CLI) + " list -- " + q(archive) + " | cut -f1");
    std::set<std::string> names;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        names.insert(line);
    return names;
}

// What each kind of action must have done with the hostile selection.
TEST(FileManagerActions, CommandsWorkOnHostileNames)
{
    for (const Action& action : allActions()) {
        SCOPED_TRACE(action.where);
        TempDir work;
        std::vector<fs::path> selection;
        if (action.exec.find(" --here ") != std::string::npos) {
            // Each archive in a folder of its own, extracted there; an existing file stays.
            for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
                const fs::path folder = work / kHostileNames[i];
                fs::create_directories(folder);
                makeArchive(folder / (kHostileNames[i] + ".zip"));
                selection.push_back(folder / (kHostileNames[i] + ".zip"));
            }
            writeFile(work / kHostileNames[0] / "a.txt", "mine");
            const CommandResult r = runAction(action, selection);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            EXPECT_EQ(readFile(work / kHostileNames[0] / "a.txt"), "mine");
            for (const std::string& name : kHostileNames)
                EXPECT_EQ(readFile(work / name / "docs/b.txt"), "beta") << name;
        } else if (action.exec.find(" --new-folder ") != std::string::npos) {
            for (const std::string& name : kHostileNames) {
                makeArchive(work / (name + ".zip"));
                selection.push_back(work / (name + ".zip"));
            }
            const CommandResult r = runAction(action, selection);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            for (const std::string& name : kHostileNames) {
                EXPECT_EQ(readFile(work / name / "a.txt"), "alpha") << name;
                EXPECT_EQ(readFile(work / name / "docs/b.txt"), "beta") << name;
            }
        } else {
            ASSERT_NE(action.exec.find(" --new-archive "), std::string::npos);
            std::set<std::string> expected;
            for (const std::string& name : kHostileNames) {
                writeFile(work / name / "inside.txt", name);
                selection.push_back(work / name);
                expected.insert(name + "/inside.txt");
            }
            writeFile(work / "plain.txt", "plain");
            selection.push_back(work / "plain.txt");
            expected.insert("plain.txt");
            const CommandResult r = runAction(action, selection);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            // Named after the first; "list" shows a newline in a name as ^J.
            std::set<std::string> shown;
            for (std::string name : expected) {
                if (const auto nl = name.find('\n'); nl != std::string::npos)
                    name.replace(nl, 1, "^J");
                shown.insert(name);
            }
            EXPECT_EQ(listed(work / (kHostileNames[0] + ".zip")), shown);
        }
    }
}

} // namespace
} // namespace quorvane::test
