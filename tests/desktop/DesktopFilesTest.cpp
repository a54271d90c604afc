// The files that tie Quorvane into a desktop: the menu entry, the AppStream metainfo and
// the icon renderings, checked with the desktop's own validators.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quorvane::test {
namespace {

const fs::path kSource = fs::path(QUORVANE_SOURCE_DIR) / "desktop";
const fs::path kBuilt = fs::path(QUORVANE_BUILD_DIR) / "desktop";

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntryKeys(const fs::path& file)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(readFile(file));
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[')
            inGroup = line == "[Desktop Entry]";
        else if (const auto eq = line.find('='); inGroup && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

TEST(DesktopEntry, PassesDesktopFileValidate)
{
    const CommandResult r = run("desktop-file-validate " + shellQuote((kSource / "quorvane.desktop").string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST(DesktopEntry, OpensZipFilesAndSitsInTheArchivingMenu)
{
    auto keys = desktopEntryKeys(kSource / "quorvane.desktop");
    EXPECT_EQ(keys["Name"], "Quorvane");
    EXPECT_EQ(keys["GenericName"], "Archive Manager");
    EXPECT_FALSE(keys["Comment"].empty());
    // %f: one file per started program, as the window opens one archive.
    EXPECT_EQ(keys["Exec"], "quorvane %f");
    EXPECT_EQ(keys["Icon"], "quorvane");
    EXPECT_EQ(keys["MimeType"], "application/zip;application/x-zip-compressed;");
    for (const char* category : {"Utility;", "Archiving;", "Compression;"})
        EXPECT_NE(keys["Categories"].find(category), std::string::npos) << category;
}

TEST(Metainfo, PassesAppstreamValidate)
{
    const CommandResult r =
        run("appstreamcli validate --no-net " + shellQuote((kBuilt / "org.quorvane.Quorvane.metainfo.xml").string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Metainfo, LaunchesTheMenuEntryAndNamesItsDeveloper)
{
    const std::string xml = readFile(kBuilt / "org.quorvane.Quorvane.metainfo.xml");
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">quorvane.desktop</launchable>"), std::string::npos);
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    EXPECT_NE(xml.find("<release version=\"" QUORVANE_VERSION "\""), std::string::npos);
    EXPECT_NE(xml.find("<developer_name>"), std::string::npos);
    // No address that can never load: a screenshot only where one is published
    // (QUORVANE_SCREENSHOT_BASE_URL), none by default; no made-up home page.
    EXPECT_EQ(xml.find(".example"), std::string::npos);
    EXPECT_EQ(xml.find("<url"), std::string::npos);
    if (xml.find("<screenshot") != std::string::npos) {
        EXPECT_NE(xml.find("/main-window.png</image>"), std::string::npos);
    }
    // The picture to publish is kept with the sources.
    const CommandResult kind = run("file -b " + shellQuote((kSource / "screenshots" / "main-window.png").string()));
    EXPECT_EQ(kind.output.rfind("PNG image data", 0), 0u) << kind.output;
}

class IconRendering : public ::testing::TestWithParam<int> {};

TEST_P(IconRendering, IsASquarePngOfItsSize)
{
    const std::string size = std::to_string(GetParam());
    const fs::path png = kBuilt / "icons" / (size + "x" + size) / "quorvane.png";
    const CommandResult kind = run("file -b " + shellQuote(png.string()));
    EXPECT_EQ(kind.output.rfind("PNG image data, " + size + " x " + size + ",", 0), 0u) << kind.output;
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, IconRendering, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256, 512),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Size" + std::to_string(info.param);
                         });

} // namespace
} // namespace quorvane::test
