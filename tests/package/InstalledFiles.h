#pragma once
// What an installation of Quorvane holds, relative to its prefix (/usr for the package).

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

} // namespace quorvane::test
