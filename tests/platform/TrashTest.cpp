/*
 * Moves a file to the trash and checks that its content and restore record arrive there, and that
 * a missing file is reported as a failure. The fixture redirects XDG_DATA_HOME to a scratch folder
 * before each test and restores it afterwards, so the user's own trash stays out of it.
 */
#include "Trash.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using quorvane::platform::Trash;
namespace fs = std::filesystem;

namespace {

// Points the user's data folder at a scratch folder that does not exist yet, the way
// a fresh account has no ~/.local/share.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_DATA_HOME");
        // Remembered separately so that TearDown can tell an unset variable from an empty one.
        m_hadValue = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data" / "share").string()));
    }
    void TearDown() override
    {
        if (m_hadValue)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    quorvane::test::TempDir dir;
    QByteArray m_saved;
    bool m_hadValue = false;
};

TEST_F(TrashTest, FileGoesToTheTrashWithItsRestoreRecord)
{
    const fs::path archive = dir / "work" / "old.zip";
    fs::create_directories(archive.parent_path());
    quorvane::test::writeFile(archive, "PK-data");
    const QString cwdBefore = QDir::currentPath();

    EXPECT_TRUE(Trash::moveToTrash(QString::fromStdString(archive.string())));

    EXPECT_FALSE(fs::exists(archive));
    const fs::path trash = dir / "data" / "share" / "Trash";
    EXPECT_EQ(quorvane::test::readFile(trash / "files" / "old.zip"), "PK-data");
    const std::string info = quorvane::test::readFile(trash / "info" / "old.zip.trashinfo");
    EXPECT_NE(info.find("Path=" + archive.string()), std::string::npos) << info;
    // The file must not have landed in the working directory under its bare name; the directory
    // was noted before the move.
    EXPECT_FALSE(QDir(cwdBefore).exists(QStringLiteral("old.zip")));
}

TEST_F(TrashTest, MissingFileIsAFailure)
{
    EXPECT_FALSE(Trash::moveToTrash(QString::fromStdString((dir / "absent.zip").string())));
}

} // namespace
