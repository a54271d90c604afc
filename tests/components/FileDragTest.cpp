/*
 * Tests a drop handler by sending made-up Qt drag events to the widget that owns it, with no mouse
 * or file manager involved. filesMime packs paths into MIME data, and dropOn delivers an enter and
 * a drop to the owner and then frees the data. A TFileDrag attached to that owner picks the events
 * up, fills its lists and calls OnDrop, which the tests count. The paths are only text and need
 * not exist, but a QApplication must exist before a QWidget is made.
 */
#include "FileDrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

using quorvane::TFileDrag;

namespace {

// The caller owns the result; here it goes to dropOn, which deletes it.
QMimeData* filesMime(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// Sends a drag enter, then a drop, as a file manager would; returns whether the
// enter was accepted.
bool dropOn(QWidget& target, QMimeData* mime)
{
    const QPoint pos(10, 10);
    // The events hold just a pointer to the MIME data, so it has to live until both have been
    // delivered.
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // Sent even when the enter was refused, which a real drag would not do. A refused drag
    // therefore also shows whether the drop alone would have been taken.
    QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    delete mime;
    return enter.isAccepted();
}

struct NameCase {
    const char* path;
    const char* name;
    const char* extension;
};

class FileDragNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileDragNames, NameIsAfterLastSlashAndExtensionAfterFirstDotOfName)
{
    QString name, extension;
    // A static function, so the rules for names can be checked without a widget or a drop.
    TFileDrag::splitName(QString::fromUtf8(GetParam().path), name, extension);
    EXPECT_EQ(name, QString::fromUtf8(GetParam().name));
    EXPECT_EQ(extension, QString::fromUtf8(GetParam().extension));
}

// The slash is looked for before the dot, so the dot in MY.DIR gives README no extension. As the
// first dot counts, REPORT.OLD.TXT yields "OLD.TXT", and .hidden is all extension after its dot.
INSTANTIATE_TEST_SUITE_P(Rules, FileDragNames, ::testing::Values(
    NameCase{"/data/REPORT.TXT", "REPORT.TXT", "TXT"},
    NameCase{"/data/NEW FOLDER", "NEW FOLDER", ""},
    NameCase{"/MY.DIR/README", "README", ""},
    NameCase{"/data/REPORT.OLD.TXT", "REPORT.OLD.TXT", "OLD.TXT"},
    NameCase{"README.TXT", "README.TXT", "TXT"},
    NameCase{"/data/.hidden", ".hidden", "hidden"},
    NameCase{"/données/été.tar.gz", "été.tar.gz", "tar.gz"}));

TEST(FileDrag, DropFillsParallelListsInDropOrderAndFiresOnce)
{
    QWidget owner;
    TFileDrag drag(&owner);
    drag.setEnableDrop(true);
    int fired = 0;
    // The handler gets the TFileDrag itself as sender, not the widget the files fell on.
    drag.OnDrop = [&](QObject* sender) {
        EXPECT_EQ(sender, &drag);
        ++fired;
    };
    EXPECT_EQ(drag.FileCount(), 0);

    // 154 characters, to show that a long name is neither cut nor lost.
    const QString longName = QString(150, u'x') + QStringLiteral(".bin");
    EXPECT_TRUE(dropOn(owner, filesMime({"/data/REPORT.TXT", "/data/NEW FOLDER", "/tmp/" + longName})));

    EXPECT_EQ(fired, 1);
    EXPECT_EQ(drag.FileCount(), 3);
    EXPECT_EQ(drag.NameWithPath(), QStringList({"/data/REPORT.TXT", "/data/NEW FOLDER", "/tmp/" + longName}));
    EXPECT_EQ(drag.NameOnly(), QStringList({"REPORT.TXT", "NEW FOLDER", longName}));
    // The folder has no extension but keeps an empty place, so that one index means the same file
    // in all three lists.
    EXPECT_EQ(drag.Extension(), QStringList({"TXT", "", "bin"}));

    dropOn(owner, filesMime({"/other/a.zip"}));
    // The second drop replaces the lists: one file is counted now, not four.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(drag.FileCount(), 1);
    EXPECT_EQ(drag.NameWithPath(), QStringList({"/other/a.zip"}));
    EXPECT_EQ(drag.NameOnly(), QStringList({"a.zip"}));
    EXPECT_EQ(drag.Extension(), QStringList({"zip"}));
}

TEST(FileDrag, DropsAreHandledWhileEnableDropIsFalse)
{
    QWidget owner;
    TFileDrag drag(&owner);
    // Has to come after the constructor, which switches the widget's acceptDrops off, as the next
    // test shows.
    owner.setAcceptDrops(true);   // registered by the owner itself
    // The property does not follow what the owner sets on the widget directly.
    EXPECT_FALSE(drag.EnableDrop());
    int fired = 0;
    drag.OnDrop = [&](QObject*) { ++fired; };
    dropOn(owner, filesMime({"/a/b.c"}));
    EXPECT_EQ(fired, 1);
}

TEST(FileDrag, EnableDropSwitchesTheOwnersAcceptDrops)
{
    QWidget owner;
    owner.setAcceptDrops(true);
    {
        TFileDrag drag(&owner);
        // Attaching alone turns off what the owner had on; drops start with setEnableDrop(true).
        EXPECT_FALSE(owner.acceptDrops());
        drag.setEnableDrop(true);
        EXPECT_TRUE(drag.EnableDrop());
        EXPECT_TRUE(owner.acceptDrops());
    }
    // The inner block ends the life of `drag` before this check. The owner's earlier setting of
    // true is not brought back.
    EXPECT_FALSE(owner.acceptDrops());   // unregistered on destruction
}

TEST(FileDrag, OwnerThatIsNoWindowLeavesItInert)
{
    QObject owner;
    TFileDrag drag(&owner);
    // A plain QObject has no acceptDrops to switch, so the request is ignored and the property
    // stays false.
    drag.setEnableDrop(true);
    EXPECT_FALSE(drag.EnableDrop());
}

TEST(FileDrag, NonFileDragIsRefusedAndOtherEventsPassOn)
{
    QWidget owner;
    TFileDrag drag(&owner);
    drag.setEnableDrop(true);
    int fired = 0;
    drag.OnDrop = [&](QObject*) { ++fired; };

    auto* text = new QMimeData;
    text->setText(QStringLiteral("just text"));
    EXPECT_FALSE(dropOn(owner, text));

    auto* remote = new QMimeData;
    // Has a URL, as a file drop does, but one that names no local file, so the presence of URLs
    // alone must not be enough.
    remote->setUrls({QUrl(QStringLiteral("https://example.org/a.zip"))});
    EXPECT_FALSE(dropOn(owner, remote));
    EXPECT_EQ(fired, 0);

    // Other events reach the owner as before.
    owner.resize(120, 80);
    owner.setWindowTitle(QStringLiteral("still mine"));
    EXPECT_EQ(owner.windowTitle(), QStringLiteral("still mine"));
    EXPECT_EQ(owner.size(), QSize(120, 80));
}

TEST(FileDrag, SlashTerminatedFolderKeepsItsName)
{
    QWidget owner;
    TFileDrag drag(&owner);
    drag.setEnableDrop(true);
    auto* mime = new QMimeData;
    // Built from a URL string to get the trailing slash and the %20 of a folder as sent. If the
    // slash stayed, the name after the last slash would be empty.
    mime->setUrls({QUrl(QStringLiteral("file:///data/NEW%20FOLDER/"))});
    dropOn(owner, mime);
    ASSERT_EQ(drag.FileCount(), 1);
    EXPECT_EQ(drag.NameWithPath().first(), QStringLiteral("/data/NEW FOLDER"));
    EXPECT_EQ(drag.NameOnly().first(), QStringLiteral("NEW FOLDER"));
}

} // namespace
