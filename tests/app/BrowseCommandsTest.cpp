// The archive browser and the program group as the main window opens them.

#include "MainWindowFixture.h"

#include "BrowseRows.h"
#include "FrmBrowse.h"
#include "FrmCreateGroup.h"
#include "ProgramManager.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace quorvane::test {
namespace {

// Installs a prompt script that answers folder questions with the scratch folder and passes
// dialogs to onDialog. Browsers are found among the application's top-level windows, since
// triggering the menu item returns no window.
class BrowseCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A static, so a folder left by one test would carry over to the next; it is cleared on
        // both sides.
        TFrmBrowse::BrowseFolder.clear();
        platform::Prompts::setScript([this](const platform::PromptRequest& request) {
            platform::PromptReply reply;
            if (request.kind == platform::RequestKind::ChooseFolder)
                reply.paths = {qstr(dir.path())};
            if (request.kind == platform::RequestKind::Dialog && onDialog)
                reply.dialogResult = onDialog(request.dialog);
            return reply;
        });
    }
    void TearDown() override
    {
        // Hidden browsers are removed too, unlike in browsers(), which lists visible ones. The
        // loop runs over a returned list, so deleting windows does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmBrowse*>(w))
                delete w;
        // The handler may capture a test's locals by reference, so it must not outlast the test.
        platform::ProgramManager::setHandler(nullptr);
        TFrmBrowse::BrowseFolder.clear();
        MainWindowTest::TearDown();
    }
    QList<TFrmBrowse*> browsers() const
    {
        QList<TFrmBrowse*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TFrmBrowse*>(w); b && b->isVisible())
                list << b;
        return list;
    }
    // Triggers the menu item and returns the visible browser that was not there before, or null if
    // none appeared.
    TFrmBrowse* openBrowser()
    {
        const auto before = browsers();
        form->BrowseArchives1->trigger();
        for (TFrmBrowse* b : browsers())
            if (!before.contains(b))
                return b;
        return nullptr;
    }

    std::function<int(QDialog*)> onDialog;
};

TEST_F(BrowseCommandsTest, EachUseOpensAnotherWindowThatDoesNotBlockTheMainWindow)
{
    open();
    TFrmBrowse* first = openBrowser();
    TFrmBrowse* second = openBrowser();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(BrowseCommandsTest, EnterOnTheSecondArchiveOpensItInTheMainWindow)
{
    makeZip("first.zip", 2);
    makeZip("second.zip", 4);
    open();
    TFrmBrowse* b = openBrowser();
    ASSERT_TRUE(b);
    b->SpdBtnBrowse->click();
    ASSERT_EQ(b->Rows->rowCount(), 2);
    b->FilesLb->setFocus();
    QTest::keyClick(b->FilesLb, Qt::Key_Down);   // the first row
    QTest::keyClick(b->FilesLb, Qt::Key_Down);   // the second
    QTest::keyClick(b->FilesLb, Qt::Key_Return);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("second.zip - Quorvane for Windows 95"));
    // The archives have 2 and 4 entries, so the row count also shows which one was opened.
    EXPECT_EQ(form->ListModel->rowCount(), 4);
}

TEST_F(BrowseCommandsTest, CloseBrowserSettingClosesTheWindowAfterOpening)
{
    makeZip("a.zip", 1);
    open();
    form->Settings.CloseBrowser = true;
    // QPointer turns null when the window is destroyed, which is how the test sees the close.
    QPointer<TFrmBrowse> b = openBrowser();
    ASSERT_TRUE(b);
    b->SpdBtnBrowse->click();
    b->FilesLb->selectionModel()->select(b->Rows->index(0), QItemSelectionModel::Select);
    b->SpdBtnOpen->click();
    // Runs pending deleteLater calls, which otherwise wait for an event loop that this test does
    // not return to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("a.zip - Quorvane for Windows 95"));
}

TEST_F(BrowseCommandsTest, OpenDuringAnAddIsRefused)
{
    const fs::path current = makeZip("current.zip", 2);
    makeZip("other.zip", 1);
    writeFile(dir / "new.txt", "to be added");
    open({qstr(current)});
    TFrmBrowse* b = openBrowser();
    ASSERT_TRUE(b);
    b->SpdBtnBrowse->click();
    b->FilesLb->selectionModel()->select(b->Rows->index(1), QItemSelectionModel::Select);   // other.zip
    ASSERT_TRUE(b->SpdBtnOpen->isEnabled());
    int tries = 0;
    bool disabledDuringAdd = true;
    // Called by the engine while it works, which lets the test press keys in the middle of the
    // add.
    form->MainXz.ProcessMessages = [&] {
        // The user presses Open in the browser while the main window's engine adds.
        ++tries;
        // Once false it stays false, so a single call that finds either button enabled fails the
        // test.
        disabledDuringAdd = disabledDuringAdd && !b->SpdBtnOpen->isEnabled() && !b->SpdBtnBrowse->isEnabled();
        // Double click and Return do not go through the disabled button, so they must be refused
        // on their own.
        b->FilesLbDblClick();
        QTest::keyClick(b->FilesLb, Qt::Key_Return);
    };
    form->EnableControls(false);   // as the Add command does around its work
    form->AddFilesToZip({qstr(dir / "new.txt")});
    form->EnableControls(true);
    // Without at least one call the checks inside the hook would prove nothing.
    EXPECT_GT(tries, 0);
    EXPECT_TRUE(disabledDuringAdd);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("current.zip - Quorvane for Windows 95"));
    EXPECT_EQ(form->ListModel->rowCount(), 3);
    EXPECT_TRUE(b->SpdBtnOpen->isEnabled());   // usable again afterwards
}

TEST_F(BrowseCommandsTest, BrowsersGoWithTheMainWindow)
{
    open();
    QPointer<TFrmBrowse> b = openBrowser();
    ASSERT_TRUE(b);
    // With this attribute off, an open browser does not keep the application running once the main
    // window is closed.
    EXPECT_FALSE(b->testAttribute(Qt::WA_QuitOnClose));
    form.reset();
    EXPECT_TRUE(b.isNull());
}

TEST_F(BrowseCommandsTest, CreateGroupExtractsEverythingAndSendsTheCommands)
{
    const fs::path zip = makeZip("TOOLS.ZIP", 3);
    open({qstr(zip)});
    form->Settings.DefaultExtractPath = qstr(dir.path());
    form->Settings.ExtractPath = false;
    QStringList sent;
    platform::ProgramManager::setHandler([&](const QString& text) {
        sent << text;
        return true;
    });
    // Presses OK from inside the dialog call; a dialog of another kind gets 0.
    onDialog = [](QDialog* d) {
        auto* group = qobject_cast<TFrmCreateGroup*>(d);
        if (!group)
            return 0;
        group->BtnOkClick();
        return group->result();
    };
    // With nothing selected the command has to take in the whole archive.
    form->ListView->clearSelection();
    form->EditCreateGroupIcons1->trigger();
    const QString folder = qstr(dir / "TOOLS");
    // One command for the group and three more for the three entries.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], QStringLiteral("[CreateGroup(TOOLS)]\r\n"));
    EXPECT_EQ(sent[1], "[AddItem(\"" + folder + "/f00000.txt\",f00000.txt)]\r\n");
    EXPECT_TRUE(fs::exists(dir / "TOOLS" / "f00002.txt"));
    // Every row stays selected.
    EXPECT_EQ(form->ListView->selectionModel()->selectedRows().size(), 3);
}

} // namespace
} // namespace quorvane::test
