/*
 * Extracts the open archive through the host's callbacks, then asks the program manager for a
 * group and a launcher for each file written. The constructor lays the dialog out and lets
 * FormCreate propose a folder and a group name. OK checks the name, hides the dialog, extracts
 * while the entry names are recorded, and then walks the engine's entries to match them against
 * that record. The host must supply an engine and settings; its two callbacks may be empty.
 */
#include "FrmCreateGroup.h"

#include "ExtractedFile.h"
#include "Funcs.h"
#include "HelpSeam.h"
#include "ProgramManager.h"
#include "ProgramManagerCommand.h"
#include "Prompts.h"
#include "Settings.h"
#include "ShownText.h"
#include "ZipEngine.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <string>

namespace quorvane {

namespace {

// Adds a slash only where the folder lacks one: "/" and "a" give "/a", "/tmp" and "a" give
// "/tmp/a". An empty folder would also give "/a", at the root, so the caller fills it in first.
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

TFrmCreateGroup::TFrmCreateGroup(TCreateGroupHost host, QWidget* parent) : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("FrmCreateGroup"));
    setWindowTitle(tr("Create Program Group"));
    // A dialog border with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setProperty("HelpContext", HelpContext);

    Label3 = new QLabel(tr("This option will extract all files within this archive to the selected "
                           "directory.  It will also create a windows program group and add an icon "
                           "representing each file in the archive.  Select the name of the windows "
                           "program group to create."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label1 = new QLabel(tr("Extract to Folder:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(tr("Program Group Name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    BtnOk = new QPushButton(tr("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(tr("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    // The designed places (text, two labelled fields, two buttons side by side) as a
    // layout, so that no text is cut off in a larger system font.
    auto* fields = new QGridLayout;
    fields->setColumnMinimumWidth(0, 110);
    fields->setColumnStretch(1, 1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    Edit1->setMinimumWidth(177);
    BtnOk->setMinimumWidth(75);
    BtnCancel->setMinimumWidth(75);
    setMinimumSize(320, 171);
    // The layout fixes the window at its own size hint, so the user cannot resize it, and it
    // follows when the hint changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, BtnOk);
    setTabOrder(BtnOk, BtnCancel);

    connect(BtnOk, &QPushButton::clicked, this, &TFrmCreateGroup::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCreateGroup::BtnCancelClick);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { platform::HelpSeam::showContext(HelpContext); });

    // Comes after the controls are made, because it writes into both edits.
    FormCreate();
    Edit1->setFocus();
}

// Looks for the dot only after the last slash, so dots in folder names do not count:
// "/home/a.b/data.tar.gz" gives "data". A name that starts with a dot gives an empty string.
QString TFrmCreateGroup::BaseName(const QString& zipFileName)
{
    const QString name = zipFileName.mid(zipFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void TFrmCreateGroup::FormCreate()
{
    const QString zip = TextLeft(QString::fromStdString(m_host.MainXz->ZipFileName), 255);
    const QString base = BaseName(zip);
    // With no default folder in the settings, the current directory is proposed. For /x/data.zip
    // and the folder /home/u, the fields read /home/u/data and data.
    QString folder = m_host.Settings->DefaultExtractPath;
    if (folder.isEmpty())
        folder = QDir::currentPath();
    Edit1->setText(joined(folder, base));
    Edit2->setText(base);
    // Changing a window flag hides a window that is already shown; this runs from the constructor,
    // before the dialog is on screen.
    if (m_host.Settings->OnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TFrmCreateGroup::BtnCancelClick()
{
    reject();
}

// The first failing test decides the sentence. Blankness is judged on a trimmed copy, while the
// other tests and the command itself use the name as typed. The length test builds the real
// command text, since the limit falls on the whole command and not on the name alone.
QString TFrmCreateGroup::GroupNameProblem(const QString& groupName)
{
    if (groupName.trimmed().isEmpty())
        return tr("Type a name for the program group.");
    if (!platform::ProgramManager::acceptsName(groupName))
        return tr("The program group name cannot hold control characters.");
    if (!platform::progman::whole(platform::progman::createGroup(groupName)))
        return tr("The program group name is too long.");
    return {};
}

// Only a refused name keeps the dialog open. After that it ends with accept() even when the group
// or some launchers could not be made, since the files may have been extracted all the same.
void TFrmCreateGroup::BtnOkClick()
{
    // A name the program manager would refuse makes no group: said before anything is
    // extracted, with the dialog still open to mend it.
    if (const QString problem = GroupNameProblem(Edit2->text()); !problem.isEmpty()) {
        platform::Prompts::message(this, platform::BoxKind::Error, {}, problem, platform::BoxButtons::Ok);
        Edit2->setFocus();
        return;
    }
    // From here on the messages belong to parentWidget(), as the dialog itself is no longer on
    // screen.
    hide();
    if (m_host.EditSelectAllMnClick)
        m_host.EditSelectAllMnClick();
    // An empty field means the current directory, as in FormCreate. A relative "out" typed while
    // /home/u is current becomes /home/u/out.
    QString folder = TextLeft(Edit1->text(), 255);
    if (folder.isEmpty())
        folder = QDir::currentPath();
    // A launcher opens its file from wherever the desktop starts it: the path must be whole.
    folder = QDir::current().absoluteFilePath(folder);
    engine::TZipEngine& zip = *m_host.MainXz;
    const std::set<std::string> written = extractRecording(folder);
    const int count = zip.GetEntryCount();

    platform::ProgramManager progman;
    // accepted() is asked only after execute() has delivered the command. A failure does not stop
    // the loop below, but it does silence the closing list.
    const bool groupMade = progman.execute(platform::progman::createGroup(Edit2->text())) && progman.accepted();
    if (!groupMade)
        platform::Prompts::message(parentWidget(), platform::BoxKind::Information, {},
                                   tr("Unable to create group."), platform::BoxButtons::Ok);
    const bool withFolders = m_host.Settings->ExtractPath;
    QStringList notMade;
    int launchers = 0;
    // The limit counts launchers tried, not entries looked at: a skipped entry does not use it up,
    // but a launcher that is refused does. With 60 files written, the first 51 in entry order are
    // tried and the other nine are not listed.
    for (int i = 0; i < count && launchers < IconLimit; ++i) {
        engine::TZipFileStats stats;
        zip.GetEntryStats(i, stats);
        // Only files this extraction wrote get a launcher: an entry the engine refused
        // or skipped, or one left out by the quick filter, has no file there (or an
        // older one).
        if (!written.count(stats.FileName))
            continue;
        const QString path = ExtractedFile(folder, stats.FileName, withFolders);
        if (path.isEmpty())
            continue;
        ++launchers;
        // The launcher is titled with the file name alone, so /out/a/b.txt is shown as "b.txt".
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString commandLine = withFolders ? platform::progman::argument(path) : platform::progman::quoted(path);
        const QString command = platform::progman::addItem(commandLine, name);
        if (!platform::progman::whole(command))
            notMade << tr("%1 (its path is too long for a launcher)").arg(VisibleText(name));
        else if (progman.execute(command) && !progman.accepted())
            notMade << tr("%1 (the menu did not take it)").arg(VisibleText(name));
        // A command not delivered at all is not told again: the group's message said so.
    }
    progman.close();
    if (groupMade && !notMade.isEmpty())
        platform::Prompts::message(parentWidget(), platform::BoxKind::Information, {},
                                   tr("No launcher could be made for these files:\n") +
                                       notMade.join(QLatin1Char('\n')),
                                   platform::BoxButtons::Ok);
    accept();
}

// Puts recording handlers in place of the engine's two events, runs the host's extraction and
// restores the old handlers. The lambdas hold references to locals of this method, so they must
// not stay installed after it returns, and the extraction must finish inside ExtractFiles. Without
// that callback the set is empty and no launcher is made.
std::set<std::string> TFrmCreateGroup::extractRecording(const QString& folder)
{
    // The names the engine extracted, less those it gave up on after starting: its
    // events are watched for the length of the extraction, and passed on as before.
    engine::TZipEngine& zip = *m_host.MainXz;
    std::set<std::string> written;
    const engine::TZipFileStatsEvent extracting = zip.OnExtracting;
    const engine::TZipSkippingEvent skipping = zip.OnSkippingFile;
    zip.OnExtracting = [&](engine::TZipEngine& engine, const engine::TZipFileStats& stats) {
        written.insert(stats.FileName);
        if (extracting)
            extracting(engine, stats);
    };
    zip.OnSkippingFile = [&](engine::TZipEngine& engine, const engine::TZipSkipping& skipped) {
        // Undoes the record of an entry that was started and then given up: a and b started, b
        // skipped, leaves only a. Erasing a name that was never recorded does nothing.
        written.erase(skipped.FileName);
        if (skipping)
            skipping(engine, skipped);
    };
    if (m_host.ExtractFiles)
        m_host.ExtractFiles(folder);
    zip.OnExtracting = extracting;
    zip.OnSkippingFile = skipping;
    return written;
}

} // namespace quorvane
