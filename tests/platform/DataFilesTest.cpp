// Where the program's data files are looked for.

#include "DataFiles.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

using platform::DataFiles;

QString qstr(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

class DataFilesTest : public ::testing::Test {
protected:
    // The folder list is set by a static call, so without this reset the folders one test made
    // would still be searched in the next.
    void TearDown() override { DataFiles::setFolders({}); }
    TempDir dir;
};

TEST_F(DataFilesTest, TheInstallPrefixComesBeforeTheBuildTree)
{
    // Read without a setFolders call, so this is the default list. cleanPath drops the "..": a
    // program in /x/bin expects /x/share/quorvane.
    const QStringList folders = DataFiles::folders();
    ASSERT_GE(folders.size(), 1);
    EXPECT_EQ(folders.first(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvane")));
}

TEST_F(DataFilesTest, FindsAFileInTheFirstFolderThatHoldsIt)
{
    fs::create_directories(dir / "prefix");
    fs::create_directories(dir / "build");
    writeFile(dir / "build" / "README.TXT", "built");
    writeFile(dir / "build" / "Quorvane.qhc", "built");
    writeFile(dir / "prefix" / "Quorvane.qhc", "installed");
    fs::create_directories(dir / "prefix" / "README.html");   // a folder is not the file
    DataFiles::setFolders({qstr(dir / "prefix"), qstr(dir / "build")});

    // One name is in both folders and the first wins; the next is only in the second, so the
    // search must go on past a folder without it.
    EXPECT_EQ(DataFiles::find(QStringLiteral("Quorvane.qhc")), qstr(dir / "prefix" / "Quorvane.qhc"));
    EXPECT_EQ(DataFiles::find(QStringLiteral("README.TXT")), qstr(dir / "build" / "README.TXT"));
    EXPECT_TRUE(DataFiles::find(QStringLiteral("README.html")).isEmpty());
    // preferredPath names the place in the first folder even though find has just returned
    // nothing.
    EXPECT_EQ(DataFiles::preferredPath(QStringLiteral("README.html")), qstr(dir / "prefix" / "README.html"));
}

} // namespace
} // namespace quorvane::test
