#pragma once
// What an installation of Quorvane holds, relative to its prefix (/usr for the packages),
// and which of the two Debian packages holds each file.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::test {

struct InstalledFile {
    std::string path;
    std::string package;   // "quorvane-zip" or "quorvane"
};

inline std::vector<InstalledFile> installedFiles()
{
    std::vector<InstalledFile> files = {
        {"bin/quorvane-zip", "quorvane-zip"},
        {"share/man/man1/quorvane-zip.1.gz", "quorvane-zip"},
        {"share/bash-completion/completions/quorvane-zip", "quorvane-zip"},
        {"share/doc/quorvane-zip/copyright", "quorvane-zip"},
        {"share/doc/quorvane-zip/changelog.Debian.gz", "quorvane-zip"},
        {"share/lintian/overrides/quorvane-zip", "quorvane-zip"},
        {"bin/quorvane", "quorvane"},
        {"share/applications/quorvane.desktop", "quorvane"},
        {"share/metainfo/org.quorvane.Quorvane.metainfo.xml", "quorvane"},
        {"share/icons/hicolor/scalable/apps/quorvane.svg", "quorvane"},
        {"share/man/man1/quorvane.1.gz", "quorvane"},
        {"share/doc/quorvane/copyright", "quorvane"},
        {"share/doc/quorvane/changelog.Debian.gz", "quorvane"},
        {"share/lintian/overrides/quorvane", "quorvane"},
        {"share/kio/servicemenus/quorvane-extract.desktop", "quorvane"},
        {"share/kio/servicemenus/quorvane-compress.desktop", "quorvane"},
    };
    for (const char* action : {"extract-here", "extract-to-folder", "compress"}) {
        files.push_back({std::string("share/nemo/actions/quorvane-") + action + ".nemo_action", "quorvane"});
        files.push_back({std::string("share/file-manager/actions/quorvane-") + action + ".desktop", "quorvane"});
    }
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256", "512"})
        files.push_back({std::string("share/icons/hicolor/") + size + "x" + size + "/apps/quorvane.png", "quorvane"});
    return files;
}

// The program's data files (help collection, read-me, translations/*.qm) that the build
// puts in its own data folder, where an uninstalled program finds them; an installation
// holds each of them in share/quorvane (package quorvane). Hidden files are the help
// engine's own working files.
inline std::vector<std::string> buildDataFiles()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(QUORVANE_BUILD_DATADIR, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name[0] == '.') {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            names.push_back(std::filesystem::relative(it->path(), QUORVANE_BUILD_DATADIR).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline bool hasHelpCollection(const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.size() > 4 && name.ends_with(".qhc"); });
}

} // namespace quorvane::test
