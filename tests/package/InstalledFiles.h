#pragma once
// What an installation of Quorvane holds, relative to its prefix (/usr for the package).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::test {

inline std::vector<std::string> installedFiles()
{
    std::vector<std::string> files = {
        "bin/quorvane",
        "bin/quorvane-zip",
        "share/applications/quorvane.desktop",
        "share/metainfo/org.quorvane.Quorvane.metainfo.xml",
        "share/icons/hicolor/scalable/apps/quorvane.svg",
        "share/man/man1/quorvane.1.gz",
        "share/man/man1/quorvane-zip.1.gz",
        "share/bash-completion/completions/quorvane-zip",
    };
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256", "512"})
        files.push_back(std::string("share/icons/hicolor/") + size + "x" + size + "/apps/quorvane.png");
    return files;
}

// The program's data files (help collection, read-me) that the build puts in its own data
// folder, where an uninstalled program finds them; an installation holds each of them in
// share/quorvane. Hidden files are the help engine's own working files.
inline std::vector<std::string> buildDataFiles()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_BUILD_DATADIR, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.')
            names.push_back(name);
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
