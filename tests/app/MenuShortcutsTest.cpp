// The keys of the File and Edit menus' items act on the states the menus would show when
// opened now, not on the states of their last opening: each case opens the menu once in
// one state (so that its items keep that state), changes the state, and presses the key.

#include "ArchiveCommandsFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>

namespace quorvane::test {
namespace {

enum class Menu { None, File, Edit };

// A button's own enabled state (the toolbar is disabled until first shown).
bool enabledButton(const QWidget* w)
{
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

struct KeyCase {
    const char* label;
    bool openBefore;              // an archive is open when the menu is opened
    bool selectBefore;            // a row is selected then
    Menu openedMenu;              // the menu opened in that state (None: never opened)
    bool openAtKey;               // the state when the key is pressed
    bool selectAtKey;
    QKeySequence key;
    // What the key did: the kind of the first request asked, or None for no request.
    RequestKind asks;
    bool asksSomething;
    const char* text;             // the beginning of the request's text or title, if any
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c)
{
    return out << c.label;
}

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

const KeyCase kCases[] = {
    {"ExtractAfterSelecting", true, false, Menu::Edit, true, true, ctrl(Qt::Key_E), RequestKind::Message, true,
     "You are about to Extract"},
    {"RemoveAfterSelecting", true, false, Menu::Edit, true, true, ctrl(Qt::Key_R), RequestKind::Message, true,
     "You have chosen to Remove"},
    {"ViewAfterSelecting", true, false, Menu::Edit, true, true, ctrl(Qt::Key_V), RequestKind::Message, false, ""},
    {"AddAfterOpening", false, false, Menu::Edit, true, false, ctrl(Qt::Key_A), RequestKind::Message, true,
     "You are about to Add"},
    {"UpdateAfterOpening", false, false, Menu::Edit, true, false, ctrl(Qt::Key_U), RequestKind::OpenFiles, true,
     "Add Files"},
    {"GroupAfterOpening", false, false, Menu::Edit, true, false, ctrl(Qt::Key_G), RequestKind::Dialog, true,
     "Create Program Group"},
    {"CloseAfterOpening", false, false, Menu::File, true, false, ctrl(Qt::Key_C), RequestKind::Message, false, ""},
    {"ExtractAfterDeselecting", true, true, Menu::Edit, true, false, ctrl(Qt::Key_E), RequestKind::Message, false, ""},
    {"RemoveAfterDeselecting", true, true, Menu::Edit, true, false, ctrl(Qt::Key_R), RequestKind::Message, false, ""},
    {"GroupWithoutAnArchive", false, false, Menu::None, false, false, ctrl(Qt::Key_G), RequestKind::Dialog, false, ""},
    {"UpdateWithoutAnArchive", false, false, Menu::None, false, false, ctrl(Qt::Key_U), RequestKind::OpenFiles, false,
     ""},
    {"AddAfterClosing", true, false, Menu::Edit, false, false, ctrl(Qt::Key_A), RequestKind::Message, false, ""},
};

class MenuKeys : public CommandsTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void setState(bool open, bool selected)
    {
        auto& w = window();
        if (open && !w.archiveOpen())
            this->open(archive);
        if (!open && w.archiveOpen())
            w.FileCloseMnClick();
        if (selected)
            selectPaths({"a.txt"});
        else
            w.ListView->clearSelection();
    }

    fs::path archive;
};

TEST_P(MenuKeys, ActOnTheStateWhenTheKeyIsPressed)
{
    const KeyCase& c = GetParam();
    archive = makeZip("data.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    auto& w = window();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    setState(c.openBefore, c.selectBefore);
    if (c.openedMenu == Menu::File)
        emit w.FileMn->aboutToShow();
    else if (c.openedMenu == Menu::Edit)
        emit w.EditMn->aboutToShow();
    setState(c.openAtKey, c.selectAtKey);
    const bool wasOpen = w.archiveOpen();
    clearAsked();
    cancel();   // whatever is asked is answered No / Cancel

    w.ListView->setFocus();
    QTest::keySequence(&w, c.key);

    if (!c.asksSomething) {
        EXPECT_TRUE(asked().isEmpty()) << asked().first().text.toStdString() << asked().first().title.toStdString();
    } else {
        ASSERT_FALSE(asked().isEmpty());
        EXPECT_EQ(asked().first().kind, c.asks);
        const QString said = c.asks == RequestKind::Message ? asked().first().text : asked().first().title;
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.text))) << said.toStdString();
    }
    if (c.key == ctrl(Qt::Key_C)) {
        EXPECT_FALSE(w.archiveOpen()) << "Ctrl+C closes the archive opened since the menu was last open";
    }
    if (c.key == ctrl(Qt::Key_V) && c.selectAtKey) {
        EXPECT_EQ(w.TempFiles.size(), 1) << "Ctrl+V views the row selected since";
    }
    if (!wasOpen) {   // a key with no archive leaves the archive's buttons off
        EXPECT_FALSE(enabledButton(w.SpdBtnAdd));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MenuKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.label); });

TEST_F(CommandsTest, CreateGroupWithoutAnArchiveDoesNothingWhateverReachesIt)
{
    auto& w = window();
    w.EditCreateGroupIcons1Click();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_FALSE(enabledButton(w.SpdBtnAdd));
    EXPECT_FALSE(enabledButton(w.SpdBtnExtract));
}

} // namespace
} // namespace quorvane::test
