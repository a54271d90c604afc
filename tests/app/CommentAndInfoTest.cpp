// Add Comment reports a comment that could not be written (a failure must not look like
// success), and Archive Information on a new archive not written yet says that it has no
// entries yet instead of a file system error and an empty dialog.

#include "ArchiveCommandsFixture.h"

#include "FrmArchiveInfo.h"

#include <QLineEdit>

#include <unistd.h>

namespace quorvane::test {
namespace {

// Drives the window's comment command against a table of obstacles and checks both halves of the
// outcome: whether the archive holds the new comment, and which error box came up. A case opens
// its archive first, then sets its obstacle, types the comment from inside the prompt script and
// lifts the obstacle before reading the comment back. Two further tests ask for the archive
// information, once when the file has not been written and once when it was deleted after opening.
enum class Obstacle { None, ReadOnlyFile, ReadOnlyFolder, Multidisk, Gone };

struct CommentCase {
    const char* label;
    Obstacle obstacle;
    bool useTempFile;
    bool written;
    // The value "*" asks for exactly one error box but leaves its wording open.
    const char* message;   // the error shown ("" none)
};

std::ostream& operator<<(std::ostream& out, const CommentCase& c)
{
    return out << c.label;
}

const CommentCase kCases[] = {
    {"Writable", Obstacle::None, false, true, ""},
    {"WritableThroughATemporaryFile", Obstacle::None, true, true, ""},
    {"ReadOnlyArchive", Obstacle::ReadOnlyFile, false, false,
     "Could not access the Zip file or one of the files to process."},
    {"ReadOnlyFolderWithATemporaryFile", Obstacle::ReadOnlyFolder, true, false, "*"},
    {"MultidiskMode", Obstacle::Multidisk, false, false, "An error occured while updating the specified files."},
    {"ArchiveGone", Obstacle::Gone, false, false, "Could not find the archive file."},
};

class CommentWrite : public CommandsTest, public ::testing::WithParamInterface<CommentCase> {
protected:
    // Files cannot be deleted from a folder without write permission, so the owner gets full
    // rights back before the base class tears down.
    void TearDown() override
    {
        fs::permissions(dir / "work", fs::perms::owner_all);
        CommandsTest::TearDown();
    }
};

TEST_P(CommentWrite, AFailureIsShown)
{
    const CommentCase& c = GetParam();
    if ((c.obstacle == Obstacle::ReadOnlyFile || c.obstacle == Obstacle::ReadOnlyFolder) && geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only files and folders";
    const fs::path zip = makeZip("c.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    open(zip);
    w.MainXz.UseTempFile = c.useTempFile;
    if (c.obstacle == Obstacle::ReadOnlyFile)
        fs::permissions(zip, fs::perms::owner_read);
    // Read and execute keep the folder searchable, so the archive in it can still be read; what
    // fails is creating, renaming or deleting files there.
    if (c.obstacle == Obstacle::ReadOnlyFolder)
        fs::permissions(dir / "work", fs::perms::owner_read | fs::perms::owner_exec);
    w.MainXz.MultidiskMode = c.obstacle == Obstacle::Multidisk;
    bool dialogShown = false;
    Prompts::setScript([&](const PromptRequest& request) {
        PromptReply reply;
        if (auto* d = qobject_cast<TFrmArchiveInfo*>(request.dialog)) {
            dialogShown = true;
            d->show();
            // The file goes away while the dialog is up, after the command has started and before
            // the comment is accepted.
            if (c.obstacle == Obstacle::Gone)
                fs::remove(zip);
            d->EdComment->setText(QStringLiteral("a new comment"));
            d->Button1Click();
            reply.dialogResult = d->result();
        }
        return reply;
    });
    w.AddComment1Click();
    ASSERT_TRUE(dialogShown);
    w.MainXz.MultidiskMode = false;
    // With the archive gone there is nothing to read back, and that case rests on the message
    // alone.
    if (fs::exists(zip)) {
        fs::permissions(zip, fs::perms::owner_read | fs::perms::owner_write);
        // Comparing two booleans covers both outcomes in one line: ReadOnlyArchive needs false ==
        // false, so a comment that was written in spite of the error fails the test too.
        EXPECT_EQ(w.MainXz.GetArchiveComment() == "a new comment", c.written);
    }
    const QStringList shown = messages();
    if (!*c.message) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    } else {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(asked().last().box, BoxKind::Error);
        if (std::string(c.message) != "*") {
            EXPECT_EQ(shown.first(), QString::fromUtf8(c.message));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommentWrite, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommentCase>& info) { return std::string(info.param.label); });

TEST_F(CommandsTest, InformationOnANewArchiveSaysItHasNoEntriesYet)
{
    auto& w = window();
    choose(dir / "work" / "fresh.zip");
    w.FileNewMnClick();
    // Forgets the prompt of the New command, so that the requests counted below come from the
    // information command alone.
    clearAsked();
    w.ArchiveInformation1Click();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].kind, RequestKind::Message) << "no dialog with empty fields";
    EXPECT_EQ(asked()[0].box, BoxKind::Information);
    EXPECT_EQ(asked()[0].text, QStringLiteral("The archive ") + qs(dir / "work" / "fresh.zip") +
                                   QStringLiteral(" has no entries yet. It is written when the first files are added "
                                                  "to it."));
}

// Counterpart of the test above: this archive had a row when its file went away, so the friendly
// "no entries yet" text would be wrong and an error box must come first.
TEST_F(CommandsTest, InformationOnAnArchiveThatWentAwayStillSaysWhy)
{
    auto& w = window();
    const fs::path zip = makeZip("gone.zip", {{"a.txt", "alpha"}});
    open(zip);
    fs::remove(zip);
    clearAsked();
    w.ArchiveInformation1Click();   // rows are listed: the file system's error, then the dialog
    ASSERT_GE(asked().size(), 1);
    EXPECT_EQ(asked()[0].box, BoxKind::Error);
}

} // namespace
} // namespace quorvane::test
