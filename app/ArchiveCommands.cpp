// The commands on the archive file as a whole (New, Open, Close, Copy, Rename,
// Delete), the File menu's enabling, and the list of recent archives.

#include "MainFormFm.h"

#include "BusySection.h"
#include "Funcs.h"
#include "IniFile.h"
#include "PathParts.h"
#include "ShownText.h"
#include "Trash.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryFile>

#include <filesystem>

namespace quorvane {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::Prompts;

namespace {

// New and Open take a path from a dialog, store it in MainXz.ZipFileName and bring the caption,
// listing and buttons into line with it. Close empties that path, and Rename and Delete go through
// Close before they touch the file. Recent archives are kept twice: by path in the ini file under
// MRU1 to MRU4, and shortened in the File menu, where a number property ties each item to its key.
// The commands that work under a TBusySection can return early, because its destructor enables the
// window again.
const QString kRecentSection = QStringLiteral("OpenedFiles");
constexpr int kRecentCount = 4;
// Longest text kept for a stored path: the last directory and the recent paths are cut to it with
// TextLeft.
constexpr int kTextField = 255;
// Property that holds a recent item's slot, 1 to 4. Having it at all is what marks an action in
// the File menu as a recent archive.
const char* const kRecentNumber = "RecentNumber";

QString recentKey(int number)
{
    return QStringLiteral("MRU") + QString::number(number);
}

bool isFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Two names for the same file on disk (the same path, a link, a different spelling).
bool sameFile(const QString& a, const QString& b)
{
    // With the error_code form a path that does not exist gives false instead of an exception, so
    // a new target counts as a different file.
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                       std::filesystem::path(b.toStdString()), ec) && !ec;
}

// Moves source to target, replacing an existing target in one step. Across file
// systems the file is first copied beside the target, then put in its place.
void moveReplacing(const QString& source, const QString& target)
{
    if (sameFile(source, target))
        return;   // replacing the file by itself would delete it
    std::error_code ec;
    std::filesystem::rename(source.toStdString(), target.toStdString(), ec);
    // Only a cross-device error goes on to the staged copy. Any other failure ends here with the
    // source still under its old name.
    if (!ec || ec != std::errc::cross_device_link)
        return;
    // The staging name is made in the target's own folder, so that the last rename stays within
    // one file system and can replace the target in one step.
    QTemporaryFile beside(DirectoryPart(target) + QStringLiteral("/.quorvane-rename-XXXXXX"));
    if (!beside.open())
        return;
    const QString staging = beside.fileName();
    beside.close();
    // From here on the name will belong to the moved archive, which the destructor of the
    // temporary file would otherwise delete.
    beside.setAutoRemove(false);
    // QFile::rename refuses to overwrite an existing file, so the empty placeholder has to go
    // first.
    QFile::remove(staging);
    if (!QFile::rename(source, staging))   // copies, then removes the source
        return;
    std::filesystem::rename(staging.toStdString(), target.toStdString(), ec);
    if (ec)
        QFile::rename(staging, source);   // put it back rather than lose it
}

} // namespace

// ---------------------------------------------------------------------------
// File menu enabling

void TMainFormFm::FileMnClick()
{
    const bool open = archiveOpen();
    for (QAction* item : {FileCloseMn, ArchiveInformation1, CopyArchive1, RenameArchive1, FileDeleteMn})
        item->setEnabled(open);
    FileTestMn->setEnabled(!open);
    // Fix needs no open archive, as Test does, and in addition multidisk mode must be off.
    FileFixMn->menuAction()->setEnabled(!open && !MainXz.MultidiskMode);
    for (QAction* item : {FileNewMn, FileOpenMn, BrowseArchives1, FileExitMn})
        item->setEnabled(true);
    // The recent items come and go at run time, so they are found by their property and not by a
    // member name.
    for (QAction* item : FileMn->actions()) {
        if (item->property(kRecentNumber).isValid())
            item->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------
// New, Open, Close

void TMainFormFm::FileNewMnClick()
{
    NewZipDg.FileName.clear();
    TBusySection busy(*this);
    const QString path = Prompts::saveFile(this, NewZipDg.Title, NewZipDg.InitialDir, NewZipDg.Filter,
                                           NewZipDg.DefaultExt);
    if (path.isEmpty())
        return;
    Settings.LastDirectory = TextLeft(DirectoryPart(path), kTextField);
    // An existing file goes only after the dialog has returned a path; a cancelled dialog has
    // already left the method. No archive is written here, the engine is only given its name.
    if (QFileInfo::exists(path))
        QFile::remove(path);   // the user chose to start this archive afresh
    ForgetArchiveViews();
    MainXz.ZipFileName = path.toStdString();
    AddToRecentList(path);
    SetCaptionFor(path);
    ClearListing();
    SetStatusText({});
    UpdateArchiveButtons();
}

void TMainFormFm::SetUpOpenZipDg(const QString& title)
{
    OpenZipDg.Title = title;
    OpenZipDg.FileName.clear();
    // With no last directory recorded yet, the dialog keeps the folder it already had.
    if (!Settings.LastDirectory.isEmpty())
        OpenZipDg.InitialDir = Settings.LastDirectory;
}

QString TMainFormFm::ShowOpenZipDg()
{
    return Prompts::openFile(this, OpenZipDg.Title, OpenZipDg.InitialDir, OpenZipDg.Filter, OpenZipDg.DefaultExt);
}

void TMainFormFm::FileOpenMnClick()
{
    SetUpOpenZipDg(tr("Open Archive"));
    TBusySection busy(*this);
    const QString path = ShowOpenZipDg();
    if (path.isEmpty())
        return;
    Settings.LastDirectory = TextLeft(DirectoryPart(path), kTextField);
    AddToRecentList(path);
    // The views of the previous archive are dropped while ZipFileName still names it; New and
    // Close keep the same order.
    ForgetArchiveViews();
    MainXz.ZipFileName = path.toStdString();
    SetCaptionFor(path);
    RefreshListing();
    UpdateArchiveButtons();
}

// Clears the engine's path, so a caller that still needs it must read it first, as Rename and
// Delete do.
void TMainFormFm::FileCloseMnClick()
{
    ForgetArchiveViews();
    MainXz.ZipFileName.clear();
    SetCaptionFor({});
    ClearListing();
    SetStatusText({});
    UpdateArchiveButtons();
}

// ---------------------------------------------------------------------------
// Copy, Rename, Delete

void TMainFormFm::CopyArchive1Click()
{
    TBusySection busy(*this);
    // NewZipDg is shared with New and Rename, so its title is borrowed and put back at the end. A
    // new early return in between would leave the wrong title behind.
    const QString savedTitle = NewZipDg.Title;
    NewZipDg.Title = tr("Copy Archive To");
    NewZipDg.FileName.clear();
    const QString target = Prompts::saveFile(this, NewZipDg.Title, NewZipDg.InitialDir, NewZipDg.Filter,
                                             NewZipDg.DefaultExt);
    const QString source = zipFileName();
    // Copying a file onto itself would empty it first.
    if (!target.isEmpty() && ConfirmReplace(target) != Answer::No && !sameFile(source, target))
        CopyFileByStreams(source, target);   // a failed copy is not reported
    NewZipDg.Title = savedTitle;
}

void TMainFormFm::RenameArchive1Click()
{
    TBusySection busy(*this);
    const QString savedTitle = NewZipDg.Title;
    NewZipDg.FileName.clear();
    NewZipDg.Title = tr("Rename Archive To");
    const QString target = Prompts::saveFile(this, NewZipDg.Title, NewZipDg.InitialDir, NewZipDg.Filter,
                                             NewZipDg.DefaultExt);
    if (!target.isEmpty() && ConfirmReplace(target) != Answer::No) {
        // The old path is read before Close clears it, and the archive is closed before its file
        // moves. The window then opens the target name whether or not the move worked.
        const QString oldPath = zipFileName();
        FileCloseMnClick();
        moveReplacing(oldPath, target);   // a failed rename shows in the listing below
        AddToRecentList(target);
        MainXz.ZipFileName = target.toStdString();
        SetCaptionFor(target);
        RefreshListing();
    }
    NewZipDg.Title = savedTitle;
}

void TMainFormFm::FileDeleteMnClick()
{
    ClearMultidiskMode();
    TBusySection busy(*this);
    const QString path = zipFileName();
    const Answer answer = Prompts::message(this, BoxKind::Confirmation, {},
                                           tr("Are you sure you want to delete file\n\"%1\"?").arg(path),
                                           BoxButtons::YesNo);
    if (answer != Answer::Yes)
        return;
    // Runs after the path was saved and the user said Yes, so that the window no longer holds the
    // archive when its file goes to the trash.
    FileCloseMnClick();
    RecycleArchive(path);
}

// Gives None when nothing would be replaced, without asking. Callers therefore test for "not No",
// which lets both None and Yes through.
Answer TMainFormFm::ConfirmReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Answer::None;
    return Prompts::message(this, BoxKind::Confirmation, {},
                            tr("The file \"%1\" already exists. Do you want to replace this file?").arg(path),
                            BoxButtons::YesNo);
}

bool TMainFormFm::RecycleArchive(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return platform::Trash::moveToTrash(QFileInfo(path).absoluteFilePath());
}

// ---------------------------------------------------------------------------
// Recent archives

QString TMainFormFm::ShortenRecentPath(const QString& path)
{
    if (TextLength(path) <= 30)
        return path;
    const QString tail = TextLeft(QStringLiteral("... /") + FileNamePart(path), 40);
    QString dir = DirectoryPart(path);
    if (dir != QStringLiteral("/")) {
        // Drop the name of the folder that holds the archive.
        const qsizetype slash = dir.lastIndexOf(u'/');
        dir = slash < 0 ? QString() : dir.left(slash + 1);
    }
    return TextLeft(dir, 20) + tail;
}

void TMainFormFm::AddToRecentList(const QString& path)
{
    TIniFile& ini = iniFile();
    try {
        // Only the first slot is compared. An archive already in a lower slot is entered again at
        // the top: A, B, C, D with C added gives C, A, B, C.
        if (ini.ReadString(kRecentSection, recentKey(1), {}) == path)
            return;
        // Runs from the last slot down, so that each value is copied on before it is overwritten.
        // With A, B, C, D stored, adding E leaves E, A, B, C.
        for (int n = kRecentCount; n > 1; --n) {
            const QString older = TextLeft(ini.ReadString(kRecentSection, recentKey(n - 1), {}), kTextField);
            ini.WriteString(kRecentSection, recentKey(n), older);
        }
        ini.WriteString(kRecentSection, recentKey(1), TextLeft(path, kTextField));
    } catch (const IniWriteError& error) {
        Prompts::message(this, BoxKind::Error, {}, QString::fromLocal8Bit(error.what()), BoxButtons::Ok);
        // The menu has not been touched yet, so after a write error it still shows the previous
        // items.
        return;
    }

    // Every item moves down one number; the one that would become number 5 goes.
    for (QAction* item : FileMn->actions()) {
        const QVariant number = item->property(kRecentNumber);
        if (!number.isValid())
            continue;
        const int next = number.toInt() + 1;
        if (next > kRecentCount) {
            FileMn->removeAction(item);
            // Deletion waits for the event loop, so an item whose own click is still being handled
            // is not destroyed under it.
            item->deleteLater();
            continue;
        }
        item->setProperty(kRecentNumber, next);
        // mid(2) drops the "&" and the single digit and keeps the space and path: "&1 /a.zip"
        // becomes "&2 /a.zip". A two-digit number would need a different cut.
        item->setText(QLatin1Char('&') + QString::number(next) + item->text().mid(2));
    }
    BuildRecentMenu(1, path);
}

void TMainFormFm::BuildRecentMenu(int number, const QString& path)
{
    const QList<QAction*> items = FileMn->actions();
    const qsizetype at = items.indexOf(RecentSeparator);
    if (!ExitSeparator) {
        ExitSeparator = new QAction(this);
        ExitSeparator->setSeparator(true);
        FileMn->insertAction(FileExitMn, ExitSeparator);
    }
    // The actions are read again because the separator may just have been inserted. The new item
    // goes directly under RecentSeparator, so a stored list must be built from the highest number
    // down to end in order.
    QAction* below = FileMn->actions().value(at + 1, ExitSeparator);
    // "&" in a folder name is shown as itself, not as a shortcut mark.
    QString shown = VisibleText(ShortenRecentPath(path));
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = new QAction(QLatin1Char('&') + QString::number(number) + QLatin1Char(' ') + shown, this);
    item->setObjectName(QStringLiteral("Recent") + QString::number(number));
    item->setProperty(kRecentNumber, number);
    // The item is passed on instead of its number, since AddToRecentList renumbers items after
    // they are connected. Clicks during an operation are ignored.
    connect(item, &QAction::triggered, this, [this, item] {
        if (BusyCount == 0)
            MRUMenuClick(item);
    });
    FileMn->insertAction(below, item);
}

void TMainFormFm::MRUMenuClick(QAction* item)
{
    const int number = item->property(kRecentNumber).toInt();
    // The path comes from the ini file because the item's text is shortened and escaped. If the
    // file is missing, the entry stays in the list.
    const QString path = TextLeft(iniFile().ReadString(kRecentSection, recentKey(number), {}), kTextField);
    if (isFile(path)) {
        OpenZipFile(path);
        return;
    }
    Prompts::message(this, BoxKind::Information, {},
                     tr("The archive file, %1, Cannot be located.  Please select another archive.").arg(path),
                     BoxButtons::Ok);
}

} // namespace quorvane
