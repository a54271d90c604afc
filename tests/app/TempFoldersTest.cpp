// View's and drags' folders in the temporary folder: locked while this run may use
// them, and those a killed run left removed at the next start, none other.

#include "ArchiveCommandsFixture.h"

#include "PrivateFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

class TempFoldersTest : public CommandsTest {
protected:
    fs::path temp() const { return dir / "tmp"; }
    fs::path folder(const std::string& name)
    {
        const fs::path f = temp() / name;
        fs::create_directories(f / "sub");
        writeFile(f / "sub" / "copy.txt", "left behind");
        return f;
    }
};

TEST_F(TempFoldersTest, TheNextStartRemovesOnlyFoldersThatNoRunHolds)
{
    const fs::path staleView = folder("quorvane-view-Ab12Cd");
    const fs::path staleDrag = folder("quorvane-drag-x9Y8z7");
    const fs::path held = folder("quorvane-view-HeLd01");
    const fs::path otherName = folder("quorvane-view-toolong7");
    const fs::path unrelated = folder("notes-view-Ab12Cd");
    const fs::path elsewhere = folder("elsewhere");
    fs::create_directory_symlink(elsewhere, temp() / "quorvane-drag-LiNk00");
    // A Quorvane still running holds its folder's lock.
    const int lock = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    fs::path foreign;
    if (::geteuid() == 0) {   // another user's folder (only root can make one here)
        foreign = folder("quorvane-view-NoBody");
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }

    writeFile(dir / "config" / "quorvane" / "QUORVANE.INI", "[Settings]\nTempFolder=" + temp().string() + "\n");
    auto& w = window();
    EXPECT_EQ(w.Settings.TempFolder, qs(temp()));
    EXPECT_FALSE(fs::exists(staleView));
    EXPECT_FALSE(fs::exists(staleDrag));
    EXPECT_TRUE(fs::exists(held / "sub" / "copy.txt"));
    EXPECT_TRUE(fs::exists(otherName / "sub" / "copy.txt"));
    EXPECT_TRUE(fs::exists(unrelated / "sub" / "copy.txt"));
    EXPECT_TRUE(fs::exists(elsewhere / "sub" / "copy.txt"));
    EXPECT_TRUE(fs::is_symlink(temp() / "quorvane-drag-LiNk00"));
    if (!foreign.empty()) {
        EXPECT_TRUE(fs::exists(foreign / "sub" / "copy.txt"));
    }
    ::close(lock);
}

TEST_F(TempFoldersTest, FoldersOfARunningWindowAreNotTakenByAnotherStart)
{
    fs::create_directories(temp());
    const QString mine = PrivateFolders::make(qs(temp()), QStringLiteral("view"));
    ASSERT_FALSE(mine.isEmpty());
    EXPECT_TRUE(mine.startsWith(qs(temp()) + QStringLiteral("/quorvane-view-")));
    EXPECT_EQ(fs::status(mine.toStdString()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(PrivateFolders::removeStale(qs(temp())), 0);
    EXPECT_TRUE(fs::is_directory(mine.toStdString()));
    // Only the final names are left: nothing half made.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp()))
        ++entries;
    EXPECT_EQ(entries, 1);
    PrivateFolders::remove(mine);
    EXPECT_FALSE(fs::exists(mine.toStdString()));
}

} // namespace
} // namespace quorvane::test
