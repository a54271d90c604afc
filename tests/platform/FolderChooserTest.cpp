/*
 * Checks how a chosen folder is accepted: an existing one at once, a missing one only after a
 * question, whose Yes creates it and whose No leaves the chooser waiting. Some tests call
 * acceptFolder directly; the others run choose with the real Qt dialog and work it from a timer
 * callback. The prompts are answered by a script and recorded in state shared by all tests, so a
 * test sets its answer before it calls the chooser, and TearDown clears both.
 */
#include "FolderChooser.h"
#include "Prompts.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvane::platform;
namespace fs = std::filesystem;

namespace {

const QString CreateQuestion = QStringLiteral("The specified directory does not exist. Create it?");

class FolderChooserTest : public ::testing::Test {
protected:
    void answerWith(Answer answer)
    {
        // Emptied first, so that the counts and indexes into asked() start at this test's first
        // prompt. The script gives the same answer to each prompt, an error box included.
        Prompts::clearAsked();
        Prompts::setScript([answer](const PromptRequest&) { return PromptReply{answer, {}, 0}; });
    }
    void TearDown() override
    {
        Prompts::setScript(nullptr);
        Prompts::clearAsked();
    }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    quorvane::test::TempDir dir;
};

TEST_F(FolderChooserTest, ExistingFolderIsTakenWithoutAQuestion)
{
    answerWith(Answer::No);
    EXPECT_TRUE(FolderChooser::acceptFolder(nullptr, q(dir.path())));
    EXPECT_TRUE(Prompts::asked().isEmpty());
}

TEST_F(FolderChooserTest, MissingFolderIsCreatedWithItsParentsOnYes)
{
    answerWith(Answer::Yes);
    const fs::path target = dir / "a" / "b" / "c";
    EXPECT_TRUE(FolderChooser::acceptFolder(nullptr, q(target)));
    EXPECT_TRUE(fs::is_directory(target));
    // Three levels are missing, yet there is one question for the whole path.
    ASSERT_EQ(Prompts::asked().size(), 1);
    EXPECT_EQ(Prompts::asked()[0].text, CreateQuestion);
    EXPECT_EQ(Prompts::asked()[0].box, BoxKind::Confirmation);
    EXPECT_EQ(Prompts::asked()[0].buttons, BoxButtons::YesNo);
}

TEST_F(FolderChooserTest, NoKeepsTheChooserOpenAndCreatesNothing)
{
    answerWith(Answer::No);
    const fs::path target = dir / "never";
    EXPECT_FALSE(FolderChooser::acceptFolder(nullptr, q(target)));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(FolderChooserTest, FolderThatCannotBeCreatedIsReportedAndKeepsTheChooserOpen)
{
    // Permission bits do not hold root back, so the folder would be created and the expected error
    // would never come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write into a read-only folder";
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    answerWith(Answer::Yes);
    EXPECT_FALSE(FolderChooser::acceptFolder(nullptr, q(locked / "sub")));
    // First the question, answered Yes, then the error box once creating "sub" has failed.
    ASSERT_EQ(Prompts::asked().size(), 2);
    EXPECT_EQ(Prompts::asked()[1].box, BoxKind::Error);
}

// Drives the real dialog: the user types a folder that does not exist and confirms.
TEST_F(FolderChooserTest, TypedFolderIsCreatedAndReturned)
{
    answerWith(Answer::Yes);
    const fs::path target = dir / "typed" / "deeper";
    // Queued before choose is called, because choose returns only when the dialog has closed; the
    // callback runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(q(dir.path())).absolutePath());
        // The field is found by the object name it has in Qt's own dialog, so a native dialog
        // would not do here.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("typed/deeper"));
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen = FolderChooser::choose(nullptr, QStringLiteral("Extract to"), q(dir.path()));
    EXPECT_EQ(QDir(chosen).absolutePath(), QDir(q(target)).absolutePath());
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(FolderChooserTest, NoAnswerKeepsTheDialogOpenAndCancelGivesEmpty)
{
    answerWith(Answer::No);
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("nope"));
        QMetaObject::invokeMethod(dialog, "accept");
        // Must be read before reject, which closes the dialog and lets choose return its empty
        // string.
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_EQ(FolderChooser::choose(nullptr, QStringLiteral("Extract to"), q(dir.path())), QString());
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(fs::exists(dir / "nope"));
    EXPECT_EQ(Prompts::asked().size(), 1);
}

// The window manager may hand the focus to another program's window as the chooser and
// the "Create it?" box close: the chooser gives it back to the window that asked.
TEST_F(FolderChooserTest, TheWindowThatAskedHasTheFocusAgain)
{
    answerWith(Answer::Yes);
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    owner.show();
    owner.activateWindow();
    // The owner has to be active beforehand, or there would be no focus to give back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QWidget other;   // stands for another program's window
    other.setWindowTitle(QStringLiteral("another program"));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("made/here"));
        QMetaObject::invokeMethod(dialog, "accept");
        // Shown after accept but still within the callback, so the other window asks for the focus
        // before choose gets control back and can return it to the owner.
        other.show();
        other.activateWindow();
    });
    const QString chosen = FolderChooser::choose(&owner, QStringLiteral("Extract to"), q(dir.path()));
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

} // namespace
