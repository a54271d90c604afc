/*
 * Builds the main window in code, connects its controls and the archive engine to the command
 * handlers, and runs the window from start to close. The constructor makes the widgets first, then
 * the actions, the engine callbacks and the helper objects, and loads settings and opens a given
 * archive last. BusyCount is the state that ties the rest together: EnableControls raises and
 * lowers it around a command, and the guarded handlers, the drop target and closeEvent test it.
 * That matters because the engine's ProcessMessages callback handles window events in the middle
 * of an operation. Status text and progress go to StatusBar1 and the bar lying on it.
 */
#include "MainFormFm.h"

#include "MenuHelpKey.h"
#include "MenuShortcuts.h"
#include "OperationProgress.h"
#include "PathParts.h"

#include "EditedCopies.h"
#include "EntryDrag.h"
#include "EntryListModel.h"
#include "FileDrag.h"
#include "Funcs.h"
#include "IniFile.h"
#include "ListKeys.h"
#include "NameEncodingMenu.h"
#include "QuickFilter.h"
#include "Placement.h"
#include "PrivateFolders.h"
#include "ScreenFit.h"
#include "SpeedButton.h"
#include "StatusBar.h"
#include "StoredPassword.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane {

bool TMainFormFm::ResultNonZero = false;
// Shared by the class, not kept per window. OpenZipFile sets it just before RefreshListing and
// clears it right after.
bool TMainFormFm::SuppressGenericError = false;

// The order of the calls matters. createActions connects to the list and toolbar that
// createControls makes, and the menu helpers need the finished menus. FormCreate comes last
// because it may open an archive at once, and OpenZipFile uses QuickFilter, NameEncodings,
// Progress and the engine callbacks.
TMainFormFm::TMainFormFm(const QStringList& args, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFormFm"));
    setWindowIcon(programIcon());
    m_ini = new TIniFile(settingsFileName());
    createControls();
    createActions();
    auto* menuHelpKey = new TMenuHelpKey(this);
    for (QMenu* menu : {FileMn, EditMn, View1, OptionsMn, HelpMn, PopupMenu1})
        menuHelpKey->watch(menu);
    auto* menuKeys = new TMenuShortcuts(this);
    menuKeys->setIdleCheck([this] { return BusyCount == 0; });
    // These two handlers are also tied to aboutToShow of the same menus in createActions, so they
    // must cope with being run without the menu opening.
    menuKeys->watch(FileMn, [this] { FileMnClick(); });
    menuKeys->watch(EditMn, [this] { EditMnClick(); });
    wireEngine();
    // TListKeys makes the form its QObject parent, so the pointer need not be kept: the form
    // deletes it with its other children.
    new TListKeys(*this);
    QuickFilter = new TQuickFilter(*this);
    NameEncodings = new TNameEncodingMenu(*this);
    new TEntryDrag(*this);
    StoredPassword = new TStoredPassword(*this);
    EditedCopies = new TEditedCopies(*this);
    FormCreate(args);
    // Without a stored placement the window opens wide enough for every toolbar button
    // and for the list's columns, Path at its default width.
    QHeaderView* header = ListView->horizontalHeader();
    // Path is counted at its scaled default of 90, not at its present size, because as the last
    // section it stretches with the window. The frame counts twice, for the left and right edge.
    // Adding 0.5 before the cast rounds to nearest: a scale of 1.25 gives 112.5 and so 113.
    int columns = 2 * ListView->frameWidth() + ListView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                  int(90 * ColumnScale(ListView->fontMetrics()) + 0.5);
    // The loop stops before lcPath, whose width is already in the sum.
    for (int c = 0; c < lcPath; ++c)
        columns += header->sectionSize(c);
    // The widest need wins: a toolbar of 610 and columns of 540 give 610, and small values still
    // give 496. This runs before the window is shown, so RestorePlacement in FormShow comes later
    // and can replace the size.
    resize(std::max({496, ToolBar->sizeHint().width(), columns}), 335);
}

// The placement is saved first, while the window and its child objects still exist. Qt deletes the
// children after this body has run; Progress and m_ini are deleted by hand before that.
TMainFormFm::~TMainFormFm()
{
    FormDestroy();
    delete Progress;
    delete m_ini;
}

QString TMainFormFm::zipFileName() const
{
    // OpenZipFile stores the path with toStdString. Both conversions use UTF-8, so a name with
    // accented letters comes back unchanged.
    return QString::fromStdString(MainXz.ZipFileName);
}

// ---------------------------------------------------------------------------
// Building the form

void TMainFormFm::createControls()
{
    // Makes the widgets and helper objects that createActions, FormResize and the listing code use
    // without testing for null, so it must run before them.
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(32, 32));
    // Takes Qt's own show-and-hide entry for the toolbar out of sight, so that visibility is
    // changed through MnDisplayButtons and its check mark stays true to the toolbar.
    ToolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::CustomContextMenu);   // the toolbar keeps no menu of its own
    addToolBar(Qt::TopToolBarArea, ToolBar);
    ToolBar->setEnabled(false);   // until the window is first shown

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ListModel = new TEntryListModel(this);
    ListView = new QTableView(central);
    ListView->setObjectName(QStringLiteral("ListView"));
    // setModel gives the view a new selection model. createActions connects to that object, so the
    // model has to be set before then, and setting another one later would lose the connection.
    ListView->setModel(ListModel);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setShowGrid(false);
    ListView->setWordWrap(false);
    // With Qt's sorting on, the view would sort by itself on a header click and flip the order.
    // Instead the click reaches ListViewColumnClick, which stores the column and has the model
    // sort its rows.
    ListView->setSortingEnabled(false);
    ListView->verticalHeader()->hide();
    // Fixed rows of one height spare the view from measuring each row of a long archive. A font 16
    // pixels high gives rows of 20.
    ListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView->verticalHeader()->setDefaultSectionSize(ListView->fontMetrics().height() + 4);
    ListView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ListView->horizontalHeader()->setHighlightSections(false);
    ListView->horizontalHeader()->setSectionsClickable(true);
    ListView->horizontalHeader()->setStretchLastSection(true);   // Path takes the width left over
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListView, 1);

    StatusBar1 = new TStatusBar(central);
    layout->addWidget(StatusBar1);
    // A child of the status bar, so it disappears with it. It is put in no layout here; FormResize
    // sets its place by hand.
    ProgressBar2 = new QProgressBar(StatusBar1);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // 0 to 100 is the resting range. RefreshListing changes the maximum to the number of entries
    // while it lists and puts 100 back afterwards.
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    ProgressBar2->setTextVisible(false);
    Progress = new TOperationProgress(StatusBar1, ProgressBar2);
    Progress->setFileText(&TMainFormFm::FileStatusText);
    setCentralWidget(central);

    FileDrag1 = new TFileDrag(this);
    FileDrag1->OnDrop = [this](QObject*) {
        if (BusyCount == 0)   // a drop while a command runs would start a second operation
            FileDrag1Drop();
    };

    Placement1 = new TPlacement(this);
    // The same settings file that m_ini was opened on in the constructor.
    Placement1->IniFileName = settingsFileName();
    Placement1->Entry = QStringLiteral("MainFormFm");

    // Qt separates the filters with two semicolons. The pattern is given in both cases because
    // matching can be case-sensitive, depending on the platform.
    NewZipDg = {tr("New Archive"), QStringLiteral("ZIP"),
                tr("Zip file (*.ZIP *.zip);;All files (*)"), {}, {}};
    OpenZipDg = {tr("Open Archive"), QStringLiteral("ZIP"),
                 tr("Zip file (*.ZIP *.zip);;All files (*)"), {}, {}};
    AddFilesDg = {tr("Add Files"), {}, tr("All files (*)"), {}, {}};
}

// Makes an action owned by the form, with its hint, help context and key, and adds it to the menu
// if one is given. A null handler leaves the action unconnected: the View toggles and sort items
// get their own connections in createActions, and SaveSettingsonExit1 just keeps a check mark.
// With guarded true the handler is skipped while BusyCount is above zero.
QAction* TMainFormFm::menuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                               int helpContext, const QKeySequence& shortcut, void (TMainFormFm::*handler)(),
                               bool guarded)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setProperty(HelpContextProperty, helpContext);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The handler and the flag are copied into the lambda, so they are still there when the action
    // fires long after this call.
    if (handler) {
        // The context menu and the Configure button stay usable while a command runs;
        // a command chosen then must not start a second engine operation.
        connect(action, &QAction::triggered, this, [this, handler, guarded] {
            if (guarded && BusyCount > 0)
                return;
            (this->*handler)();
        });
    }
    if (menu)
        menu->addAction(action);
    return action;
}

// Fills the toolbar, the menu bar and the context menu, then connects the list. The main menus
// must come before the context menu, whose items copy their shortcuts, and createControls must
// have run before any of it.
void TMainFormFm::createActions()
{
    using M = TMainFormFm;
    const auto none = QKeySequence();
    // The codes of Qt's letter keys equal the capital letters, so ctrl('N') is Ctrl+N. Pass
    // capitals: a small letter is not the code of a letter key.
    const auto ctrl = [](char key) { return QKeySequence(Qt::CTRL | Qt::Key(key)); };

    // ---- Toolbar ----
    struct ButtonDef {
        // The address of the form's own pointer, through which the loop below stores the button it
        // has made.
        TSpeedButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        void (M::*handler)();
        bool dividerBefore;
        // False for Abort, which has to work exactly when a command is running.
        bool guarded;
    };
    // The row number is also the picture number: SpdBtnNew takes picture 0 and AbortSB picture 8.
    // Moving or inserting a row therefore shifts the pictures of the rows after it. QT_TR_NOOP
    // only marks the texts for translation; tr in the loop translates them.
    const ButtonDef buttons[] = {
        {&SpdBtnNew, "SpdBtnNew", QT_TR_NOOP("New Zip"), QT_TR_NOOP("Create a new ZIP file"), &M::FileNewMnClick,
         false, true},
        {&SpdBtnOpen, "SpdBtnOpen", QT_TR_NOOP("Open Zip"), QT_TR_NOOP("Open an existing ZIP file"),
         &M::FileOpenMnClick, false, true},
        {&SpdBtnClose, "SpdBtnClose", QT_TR_NOOP("Close Zip"), QT_TR_NOOP("Close the open ZIP file"),
         &M::FileCloseMnClick, false, true},
        {&SpdBtnAdd, "SpdBtnAdd", QT_TR_NOOP("Add"), QT_TR_NOOP("Add files to the open ZIP file"), &M::EditAddMnClick,
         true, true},
        {&SpdBtnExtract, "SpdBtnExtract", QT_TR_NOOP("Extract"), QT_TR_NOOP("Extract files from the open ZIP file"),
         &M::EditExtractMnClick, false, true},
        {&SpdBtnRemove, "SpdBtnRemove", QT_TR_NOOP("Remove"), QT_TR_NOOP("Remove files from the open ZIP file"),
         &M::EditDeleteMnClick, false, true},
        {&SpdBtnView, "SpdBtnView", QT_TR_NOOP("View File"), QT_TR_NOOP("View the contents of the selected file"),
         &M::SpdBtnView1Click, false, true},
        {&ToolButton10, "ToolButton10", QT_TR_NOOP("Configure"), QT_TR_NOOP("Configure Quorvane"),
         &M::Configuration1Click, true, true},
        {&AbortSB, "AbortSB", QT_TR_NOOP("Abort"), QT_TR_NOOP("Abort the current process"), &M::AbortSB1Click, false,
         false},
    };
    int picture = 0;
    for (const ButtonDef& def : buttons) {
        if (def.dividerBefore)
            ToolBar->addSeparator();
        auto* b = new TSpeedButton(tr(def.caption), tr(def.hint),
                                   toolbarPicture(picture, false), toolbarPicture(picture, true), ToolBar);
        ++picture;
        b->setObjectName(QString::fromLatin1(def.name));
        // Copies, because the table is local to this method while the lambda lives as long as the
        // button.
        const auto handler = def.handler;
        const bool guarded = def.guarded;
        connect(b, &QToolButton::clicked, this, [this, handler, guarded] {
            if (guarded && BusyCount > 0)
                return;
            (this->*handler)();
        });
        ToolBar->addWidget(b);
        *def.button = b;
    }
    // Nothing runs yet. EnableControls switches Abort on while BusyCount is above zero and off
    // again when it returns to zero.
    AbortSB->setEnabled(false);

    // ---- File ----
    FileMn = menuBar()->addMenu(tr("&File"));
    FileMn->setObjectName(QStringLiteral("FileMn"));
    connect(FileMn, &QMenu::aboutToShow, this, &M::FileMnClick);
    FileNewMn = menuItem(FileMn, "FileNewMn", tr("&New Archive..."),
                         tr("Create a new Archive file."), 1012, ctrl('N'), &M::FileNewMnClick);
    FileOpenMn = menuItem(FileMn, "FileOpenMn", tr("&Open Archive..."),
                          tr("Open an existing Archive file."), 1026, ctrl('O'), &M::FileOpenMnClick);
    FileCloseMn = menuItem(FileMn, "FileCloseMn", tr("&Close Archive..."),
                           tr("Close current Archive file."), 1003, ctrl('C'), &M::FileCloseMnClick);
    FileMn->addSeparator();
    CopyArchive1 = menuItem(FileMn, "CopyArchive1", tr("Copy &Archive..."),
                            tr("Copy the Open Archive"), 1024, none, &M::CopyArchive1Click);
    RenameArchive1 = menuItem(FileMn, "RenameArchive1", tr("&Rename Archive..."),
                              tr("Rename or move the Open Archive "), 1024, none, &M::RenameArchive1Click);
    FileDeleteMn = menuItem(FileMn, "FileDeleteMn", tr("&Delete Archive..."),
                            tr("Delete the Open Archive file"), 1024, none, &M::FileDeleteMnClick);
    FileMn->addSeparator();
    BrowseArchives1 = menuItem(FileMn, "BrowseArchives1", tr("&Browse Archives..."),
                               tr("Browse Comments for Archived Files"), 1048, none,
                               &M::BrowseArchives1Click);
    ArchiveInformation1 = menuItem(FileMn, "ArchiveInformation1", tr("Archive &Information"),
                                   tr("View Archive information"), 1050, none,
                                   &M::ArchiveInformation1Click);
    FileTestMn = menuItem(FileMn, "FileTestMn", tr("&Test Archive..."),
                          tr("Test the selected Archive file"), 1045, none, &M::FileTestMnClick);
    // A submenu comes from addMenu and not from menuItem, so its hint and help context are set by
    // hand on the action that stands for it in the File menu.
    FileFixMn = FileMn->addMenu(tr("&Fix Archive..."));
    FileFixMn->setObjectName(QStringLiteral("FileFixMn"));
    FileFixMn->menuAction()->setStatusTip(tr("Fix a damaged Archive file"));
    FileFixMn->menuAction()->setProperty(HelpContextProperty, 1018);
    FixNormal1 = menuItem(FileFixMn, "FixNormal1", tr("&Normal"),
                          tr("Fix an Archive file with the normal option"), 1018, none,
                          &M::FixNormal1Click);
    FixAgressive1 = menuItem(FileFixMn, "FixAgressive1", tr("&Agressive"),
                             tr("Fix an Archive file with the Agressive option"), 1018, none,
                             &M::FixAgressive1Click);
    RecentSeparator = FileMn->addSeparator();
    ExitSeparator = nullptr;   // inserted with the first recent item
    // Unguarded, because its handler just calls close(), and closeEvent itself puts the closing
    // off while a command runs.
    FileExitMn = menuItem(FileMn, "FileExitMn", tr("E&xit"), tr("Close Quorvane"), 0,
                          none, &M::FileExitMnClick, false);

    // ---- Edit ----
    EditMn = menuBar()->addMenu(tr("&Edit"));
    EditMn->setObjectName(QStringLiteral("EditMn"));
    connect(EditMn, &QMenu::aboutToShow, this, &M::EditMnClick);
    EditAddMn = menuItem(EditMn, "EditAddMn", tr("&Add..."),
                         tr("Add files to current Archive file."), 1001, ctrl('A'), &M::EditAddMnClick);
    EditDeleteMn = menuItem(EditMn, "EditDeleteMn", tr("&Remove..."),
                            tr("Remove selected files from current Archive file."), 1037, ctrl('R'),
                            &M::EditDeleteMnClick);
    EditExtractMn = menuItem(EditMn, "EditExtractMn", tr("&Extract..."),
                             tr("Extract selected files from current Archive file."), 1017, ctrl('E'),
                             &M::EditExtractMnClick);
    EditView1 = menuItem(EditMn, "EditView1", tr("&View "), tr("View or Run selected file"),
                         1049, ctrl('V'), &M::SpdBtnView1Click);
    EditUpdateMn = menuItem(EditMn, "EditUpdateMn", tr("&Update..."),
                            tr("Update selected files in the current Archive file."), 1047, ctrl('U'),
                            &M::EditUpdateMnClick);
    AddComment1 = menuItem(EditMn, "AddComment1", tr("Add Co&mment..."),
                           tr("Add a Comment to Archive File"), 1000, none, &M::AddComment1Click);
    EditCreateGroupIcons1 = menuItem(EditMn, "EditCreateGroupIcons1", tr("Create &Group..."),
                                     tr("Create Windows Program Group & Icons"), 1013, ctrl('G'),
                                     &M::EditCreateGroupIcons1Click);
    EditMn->addSeparator();
    EditUpdateZIPDateMn = menuItem(EditMn, "EditUpdateZIPDateMn", tr("Up&date Archive Date"),
                                   tr("Update the file date of the current Archive file."), 1046, none,
                                   &M::EditUpdateZIPDateMnClick);
    EditMn->addSeparator();
    // Ctrl+A already belongs to Add. If two enabled actions shared a key, Qt would report it as
    // ambiguous and trigger neither.
    EditSelectAllMn = menuItem(EditMn, "EditSelectAllMn", tr("Select &All"),
                               tr("Select all the files in the Archive file."), 1040, ctrl('S'),
                               &M::EditSelectAllMnClick);
    DeselectAll2 = menuItem(EditMn, "DeselectAll2", tr("&Deselect All"),
                            tr("Deselect all the files in the Archive file"), 1015, ctrl('D'),
                            &M::DeselectAll2Click);

    // ---- View ----
    View1 = menuBar()->addMenu(tr("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    Toolbar1 = View1->addMenu(tr("Toolbar"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // The handler is null so that the connection made in the loop below is the one that acts.
    // Nothing there tests BusyCount, and EnableControls leaves the View menu enabled, so these
    // toggles also work while a command runs.
    MnDisplayButtons = menuItem(Toolbar1, "MnDisplayButtons", tr("Display Buttons"), {}, 0, none, nullptr);
    MnTextLabels = menuItem(Toolbar1, "MnTextLabels", tr("Text Labels"), {}, 0, none, nullptr);
    MnStatusbar = menuItem(View1, "MnStatusbar", tr("Status bar"), {}, 0, none, nullptr);
    const std::pair<QAction*, void (M::*)()> toggles[] = {
        {MnDisplayButtons, &M::MnDisplayButtonsClick},
        {MnTextLabels, &M::MnTextLabelsClick},
        {MnStatusbar, &M::MnStatusbarClick},
    };
    for (const auto& [item, handler] : toggles) {
        item->setCheckable(true);
        item->setChecked(true);
        // The handlers invert the check themselves (settings loading relies on it),
        // so the toggle Qt has already made is taken back first.
        connect(item, &QAction::triggered, this, [this, item, handler] {
            // Take a visible toolbar and a click on its item: Qt clears the check, this line sets
            // it again, and the handler clears it and hides the toolbar. Without this line the
            // handler would end with the check set and the toolbar still shown.
            item->setChecked(!item->isChecked());
            (this->*handler)();
        });
    }
    View1->addSeparator();
    auto* sortGroup = new QActionGroup(this);
    // At most one sort item is checked, but the checked one may also be unchecked. A click on it
    // is thus a real toggle by Qt, like a click on any other item, and the lambda below can take
    // it back in the same way.
    sortGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    struct SortDef {
        QAction** item;
        const char* name;
        const char* caption;
    };
    // The order is the column number. Each row's place is stored as the action's data, and
    // SortbyPathClick reads it into Settings.ActiveColumn: Name is 0, Size is 3, Path is 6.
    // CheckSortMenuItem lists the items in the same order, so the two must be changed together.
    const SortDef sorts[] = {
        {&SortbyName, "SortbyName", QT_TR_NOOP("Sort by Name")},
        {&SortbyDate, "SortbyDate", QT_TR_NOOP("Sort by Date")},
        {&SortbyTime, "SortbyTime", QT_TR_NOOP("Sort by Time")},
        {&SortbySize, "SortbySize", QT_TR_NOOP("Sort by Size")},
        {&SortbyPackedSize, "SortbyPackedSize", QT_TR_NOOP("Sort by Packed Size")},
        {&SortbyRatio, "SortbyRatio", QT_TR_NOOP("Sort by Ratio")},
        {&SortbyPath, "SortbyPath", QT_TR_NOOP("Sort by Path")},
    };
    int tag = 0;
    for (const SortDef& def : sorts) {
        QAction* a = menuItem(View1, def.name, tr(def.caption), {}, 0, none, nullptr);
        a->setCheckable(true);
        a->setData(tag++);
        sortGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] {
            a->setChecked(!a->isChecked());   // SortbyPathClick inverts it itself
            SortbyPathClick(a);
        });
        *def.item = a;
    }
    SortbyName->setChecked(true);

    // ---- Options ----
    OptionsMn = menuBar()->addMenu(tr("&Options"));
    OptionsMn->setObjectName(QStringLiteral("OptionsMn"));
    connect(OptionsMn, &QMenu::aboutToShow, this, &M::OptionsMnClick);
    Configuration1 = menuItem(OptionsMn, "Configuration1", tr("&Configuration..."),
                              tr("Configure Quorvane"), 1010, none, &M::Configuration1Click);
    OptionsMn->addSeparator();
    MultidiskmodeMn = menuItem(OptionsMn, "MultidiskmodeMn", tr("&Multidisk mode"),
                               tr("Allow files to span multiple disks."), 1041, none,
                               &M::MultidiskmodeMnClick);
    // Qt has already toggled the check by the time the handler runs, unlike the View items, where
    // the toggle is taken back first.
    MultidiskmodeMn->setCheckable(true);
    SaveSettingsonExit1 = menuItem(OptionsMn, "SaveSettingsonExit1", tr("&Save Settings on &Exit"),
                                   tr("Save Quorvane configuration upon exit"), 1039, none, nullptr);
    SaveSettingsonExit1->setCheckable(true);   // clicking it toggles whether closing saves
    SaveSettingsonExit1->setChecked(true);
    SaveSettingsNow1 = menuItem(OptionsMn, "SaveSettingsNow1", tr("Save Settings &Now"),
                                tr("Save current settings Now"), 1039, none, &M::SaveSettingsNow1Click);

    // ---- Help ----
    HelpMn = menuBar()->addMenu(tr("&Help"));
    HelpMn->setObjectName(QStringLiteral("HelpMn"));
    // The Help items are unguarded: their handlers go to the help system, the read-me and the
    // about box, not to the engine.
    HelpTopics1 = menuItem(HelpMn, "HelpTopics1", tr("&Contents"),
                           tr("Display Contents of Quorvane Help"), 0, QKeySequence(Qt::Key_F1),
                           &M::HelpTopics1Click, false);
    Searchforhelpon1 = menuItem(HelpMn, "Searchforhelpon1", tr("&Search for Help On..."),
                                tr("Search Help for selected topic"), 0, none, &M::Searchforhelpon1Click,
                                false);
    HowtoUseHelp2 = menuItem(HelpMn, "HowtoUseHelp2", tr("&How to Use Help"),
                             tr("Information on using Windows help "), 0, none, &M::HowtoUseHelp2Click,
                             false);
    HelpMn->addSeparator();
    QuickStartTutorial1 = menuItem(HelpMn, "QuickStartTutorial1", tr("&Quick Start Tutorial..."),
                                   tr("Displays Quorvane Quick Start Tutorial"), 1036, none,
                                   &M::QuickStartTutorial1Click, false);
    ReadMeFile1 = menuItem(HelpMn, "ReadMeFile1", tr("&Read Me File..."),
                           tr("Additional information on Quorvane"), 0, none, &M::ReadMeFile1Click, false);
    HelpMn->addSeparator();
    HelpAboutMn = menuItem(HelpMn, "HelpAboutMn", tr("&About Quorvane..."),
                           tr("Displays Quorvane version and copyright information"), 0, none,
                           &M::HelpAboutMnClick, false);

    // ---- Context menu (its shortcuts are the main menu's) ----
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &M::PopupMenu1Popup);
    // The context menu's items call the same handlers as their main-menu twins, so a change to a
    // command reaches both. EnableControls does not disable this menu, which leaves the guard in
    // menuItem to stop a command chosen while another runs.
    AddFile1 = menuItem(PopupMenu1, "AddFile1", tr("&Add File"),
                        tr("Add files to current Archive file."), 0, none, &M::EditAddMnClick);
    RemoveFile1 = menuItem(PopupMenu1, "RemoveFile1", tr("&Remove File"),
                           tr("Remove selected files from current Archive file."), 0, none,
                           &M::EditDeleteMnClick);
    ExtractFile1 = menuItem(PopupMenu1, "ExtractFile1", tr("&Extract File"),
                            tr("Extract selected files from current Archive file."), 0, none,
                            &M::EditExtractMnClick);
    ViewFile1 = menuItem(PopupMenu1, "ViewFile1", tr("&View File "), {}, 0, none, &M::SpdBtnView1Click);
    PopupMenu1->addSeparator();
    CreateArchive1 = menuItem(PopupMenu1, "CreateArchive1", tr("&New Archive"),
                              tr("Create a new Archive file."), 0, none, &M::FileNewMnClick);
    OpenArchive1 = menuItem(PopupMenu1, "OpenArchive1", tr("&Open Archive"),
                            tr("Open an existing Archive file."), 0, none, &M::FileOpenMnClick);
    CloseArchive1 = menuItem(PopupMenu1, "CloseArchive1", tr("&Close Archive"),
                             tr("Close current Archive file."), 0, none, &M::FileCloseMnClick);
    CreateGroupsIcons1 = menuItem(PopupMenu1, "CreateGroupsIcons1", tr("Create &Group..."),
                                  tr("Create Windows Program Group & Icons"), 0, none,
                                  &M::EditCreateGroupIcons1Click);
    PopupMenu1->addSeparator();
    SelectAll1 = menuItem(PopupMenu1, "SelectAll1", tr("Select &All"),
                          tr("Select All Files in the Archive"), 0, none, &M::EditSelectAllMnClick);
    DeselectAll1 = menuItem(PopupMenu1, "DeselectAll1", tr("&Deselect All"),
                            tr("Deselect All Files in the Archive"), 0, none, &M::DeselectAll2Click);
    // Shown with the same key combinations as the main menu; the keys act through it.
    const std::pair<QAction*, QAction*> twins[] = {
        {AddFile1, EditAddMn},         {RemoveFile1, EditDeleteMn}, {ExtractFile1, EditExtractMn},
        {ViewFile1, EditView1},        {CreateArchive1, FileNewMn}, {OpenArchive1, FileOpenMn},
        {CloseArchive1, FileCloseMn},  {CreateGroupsIcons1, EditCreateGroupIcons1},
        {SelectAll1, EditSelectAllMn}, {DeselectAll1, DeselectAll2},
    };
    // Reads the twins' shortcuts, so it has to follow the creation of the File and Edit items.
    for (const auto& [item, twin] : twins) {
        item->setShortcut(twin->shortcut());
        item->setShortcutContext(Qt::WidgetShortcut);   // the popup's own widget: no clash with the menu bar
    }
    auto popup = [this](const QPoint& pos) {
        // sender() tells which widget asked for the menu; it works in this lambda because both
        // connections name the form as receiver. Without a widget the menu opens at the mouse
        // pointer.
        QWidget* w = qobject_cast<QWidget*>(sender());
        PopupMenu1->popup(w ? w->mapToGlobal(pos) : QCursor::pos());
    };
    connect(ListView, &QWidget::customContextMenuRequested, this, popup);
    connect(this, &QWidget::customContextMenuRequested, this, popup);

    // ---- The list ----
    connect(ListView, &QAbstractItemView::clicked, this, [this] { ListViewClick(); });
    connect(ListView, &QAbstractItemView::doubleClicked, this, [this] {
        // Enter in the list reaches ListViewDblClick by way of TListKeys, which tests BusyCount
        // for itself, so both paths are covered.
        if (BusyCount == 0)
            ListViewDblClick();
    });
    // EnableControls has disabled the Remove, Extract and View buttons while a command runs. A
    // selection change caused by that command must not enable them halfway through, hence the two
    // tests.
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Keyboard selection counts as a click in the list.
        if (BusyCount == 0 && !ListModel->listing())
            UpdateSelectionButtons();
    });
    connect(ListView->horizontalHeader(), &QHeaderView::sectionClicked, this, &M::ListViewColumnClick);
}

// Hands the form's methods to the engine as callbacks: the first argument is the engine, the
// second the data of the event. They hold a plain pointer to the form, which is sound because
// MainXz is a member of it. This must run before FormCreate, since listing an archive delivers its
// rows through OnListing.
void TMainFormFm::wireEngine()
{
    using namespace std::placeholders;
    MainXz.OnAdding = std::bind(&TMainFormFm::MainXzAdding, this, _1, _2);
    MainXz.OnUpdating = std::bind(&TMainFormFm::MainXzUpdating, this, _1, _2);
    MainXz.OnExtracting = std::bind(&TMainFormFm::MainXzExtracting, this, _1, _2);
    MainXz.OnTesting = std::bind(&TMainFormFm::MainXzTesting, this, _1, _2);
    MainXz.OnDeleting = std::bind(&TMainFormFm::MainXzDeleting, this, _1, _2);
    MainXz.OnFixing = std::bind(&TMainFormFm::MainXzFixing, this, _1, _2);
    MainXz.OnStatus = std::bind(&TMainFormFm::MainXzStatus, this, _1, _2);
    MainXz.OnSkippingFile = std::bind(&TMainFormFm::MainXzSkippingFile, this, _1, _2);
    MainXz.OnReplace = std::bind(&TMainFormFm::MainXzReplace, this, _1, _2);
    MainXz.OnNewdisk = std::bind(&TMainFormFm::MainXzNewdisk, this, _1, _2);
    MainXz.OnPwdQuery = std::bind(&TMainFormFm::MainXzPwdQuery, this, _1, _2);
    MainXz.OnListing = std::bind(&TMainFormFm::MainXzListing, this, _1, _2);
    // The window repaints and Abort works while an operation runs. The engine calls
    // this before every entry, up to 50,000 times a second; what the handlers changed is
    // painted, and the window's events handled, twenty times a second: an Abort click is
    // seen within 50 ms (and the time of the entry at hand), and 100,000 small entries
    // cost no more in the window than on the command line.
    MainXz.ProcessMessages = [this, timer = QElapsedTimer()]() mutable {
        // The timer lives inside the lambda and so keeps its value from call to call. It is not
        // valid before the first call, which therefore paints at once.
        if (timer.isValid() && timer.elapsed() < PaintEveryMs)
            return;
        PaintProgress();
        // Clicks, keys and timers are delivered from here, inside a running engine call. This is
        // why command handlers test BusyCount: without that, a click could start a second
        // operation within the first.
        QCoreApplication::processEvents();
        // Restarted after the events are handled, so the time they took does not count toward the
        // next interval and the engine gets its full share.
        timer.start();
    };
    // The form's own values for the engine, before the settings overwrite them.
    MainXz.Compression = 6;
    // LoadSettings runs later, from FormCreate, and so has the last word on these values.
    MainXz.UsePaths = false;
    MainXz.UseTempFile = false;
}

// ---------------------------------------------------------------------------
// Life of the window

void TMainFormFm::FormCreate(const QStringList& args)
{
    // The title is Untitled until an archive is opened. The settings must be loaded before the
    // rest: the cleaning below reads TempFolder, and opening an archive sorts it by the stored
    // column.
    SetCaptionFor({});
    LoadSettings();
    // View's and drags' folders that a killed run left behind.
    QStringList bases = {Settings.TempFolder, WithoutTrailingSlash(QDir::tempPath())};
    // A temp folder that is not set leaves an empty string, and one equal to the system's folder
    // is in the list twice. After these two lines no empty path is cleaned and no folder is
    // cleaned twice.
    bases.removeAll(QString());
    bases.removeDuplicates();
    for (const QString& base : std::as_const(bases))
        PrivateFolders::removeStale(base);
    UpdateArchiveButtons();
    // Drops are accepted from here on, once the settings are in place; FormDestroy turns them off
    // again.
    FileDrag1->setEnableDrop(true);
    // A path with blanks that the shell split into words is put back together.
    if (!args.isEmpty() && !args.first().isEmpty()) {
        // At most eight words are used, and a shorter list is filled up with empty ones. The words
        // "My", "old" and "files.zip" join to "My old files.zip" with five blanks behind it, which
        // trimmed() removes. Where the shell split at a run of blanks, a single blank comes back.
        QStringList words = args.mid(0, 8);
        while (words.size() < 8)
            words.append(QString());
        const QString path = words.join(QLatin1Char(' ')).trimmed();
        OpenZipFile(path);
    }
}

void TMainFormFm::FormShow()
{
    // Applies the stored label setting to the buttons. MnTextLabelsClick does the same work but
    // inverts the check first, so calling it here would turn the setting round.
    const bool labels = MnTextLabels->isChecked();
    for (QToolButton* b : ToolBar->findChildren<TSpeedButton*>()) {
        b->setToolButtonStyle(labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        b->setAutoRaise(!labels);
    }
    ToolBar->setEnabled(true);
    // The stored placement has to be restored before KeepOnScreen, which corrects the result.
    Placement1->RestorePlacement();
    KeepOnScreen(this);   // a placement stored for a larger screen
}

void TMainFormFm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Running FormShow then would put the stored placement over the place the user
    // has since chosen.
    if (!e->spontaneous())
        FormShow();
}

void TMainFormFm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The bar is placed by hand, so each change of the window's size has to work it out anew.
    FormResize();
}

void TMainFormFm::FormResize()
{
    // The limits below are measured on the width with the window's frame. At 500 the panel gets
    // 320, and the bar starts at 325 and is 153 wide, keeping its distance from the right edge. At
    // 400 the panel stays at 260, and the bar starts at 264 and shrinks to 113. From 287 down
    // nothing is left of the bar and it is hidden.
    const int w = frameGeometry().width();
    int first, left, width;
    if (w < 445) {
        first = 260;
        left = 264;
        width = w - 287;
    } else {
        first = w - 180;
        left = w - 175;
        width = 153;
    }
    StatusBar1->setPanelWidths(first, 200);
    // Too narrow for the bar: it shrinks to nothing rather than overlapping the panel.
    ProgressBar2->setGeometry(left, 4, qMax(0, width), 13);
    ProgressBar2->setVisible(width > 0);
}

bool TMainFormFm::event(QEvent* e)
{
    // Hints of menu items, and the summary set as the list's status tip, arrive here as events.
    // QMainWindow would look for a QStatusBar to show them on; this window writes to its own
    // StatusBar1, and returning true ends the handling here.
    if (e->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// Closes at once when the window is idle. While a command runs or a modal dialog is open it
// refuses and leaves retryPendingClose to ask again, because FormClose deletes files and saves
// settings that the command may still be using.
void TMainFormFm::closeEvent(QCloseEvent* e)
{
    // A close asked for while a command runs waits until that command has returned.
    if (BusyCount > 0 || QApplication::activeModalWidget()) {
        e->ignore();
        // Further clicks on the close button during the wait find the flag set and start no second
        // timer.
        if (!m_closePending) {
            m_closePending = true;
            QTimer::singleShot(100, this, &TMainFormFm::retryPendingClose);
        }
        return;
    }
    // Also cancels a retry still waiting on its timer, which would otherwise call close() again.
    m_closePending = false;
    FormClose();
    e->accept();
}

void TMainFormFm::retryPendingClose()
{
    // The flag is cleared when another close got through in the meantime.
    if (!m_closePending)
        return;
    if (BusyCount > 0 || QApplication::activeModalWidget()) {
        // Looks again every 100 ms for as long as the window is busy. A single-shot timer started
        // afresh each time means that no two checks overlap.
        QTimer::singleShot(100, this, &TMainFormFm::retryPendingClose);
        return;
    }
    // Cleared before close(), which runs closeEvent again. If a command or a dialog has got in the
    // way by then, closeEvent can start a new wait.
    m_closePending = false;
    close();
}

// Runs from closeEvent once the window is idle. TempFiles holds single copies and ViewFolders
// whole folders, and both are deleted here. Folders left by a run that never got this far are
// looked for by FormCreate at the next start.
void TMainFormFm::FormClose()
{
    EditedCopies->askBeforeClose();   // the copies go below: a changed one is asked about first
    SaveSettings(this);
    for (const QString& path : TempFiles)
        QFile::remove(path);   // a copy already gone or in use is passed over
    // The other copies View extracted along with the one it opened go with its folders.
    for (const QString& folder : ViewFolders)
        PrivateFolders::remove(folder);
}

void TMainFormFm::FormDestroy()
{
    // A second call does nothing. The flag is set before the saving, so a failed save is not tried
    // again either.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The destructor calls this method, and an exception that left a destructor would end the
    // program. A failure to write the settings file is therefore caught and dropped.
    try {
        Placement1->SavePlacement();
    } catch (const IniWriteError&) {
        // Nothing can be shown any more while the window is going away.
    }
    FileDrag1->setEnableDrop(false);
}

void TMainFormFm::FileExitMnClick()
{
    close();
}

// ---------------------------------------------------------------------------
// Busy state, buttons, status text, title

void TMainFormFm::EnableControls(bool Enable)
{
    // Calls come in pairs and may nest. A command that itself calls OpenZipFile takes the count
    // from 1 to 2 and back to 1, so the window stays busy until the command's own closing call
    // brings it to 0.
    BusyCount += Enable ? -1 : 1;
    // A surplus enabling call must not leave -1 behind, or the next command would raise the count
    // just to 0 and the window would look idle while it ran.
    if (BusyCount < 0)
        BusyCount = 0;
    const bool idle = BusyCount == 0;
    // True for the outermost call alone. A nested pair must not start the answers anew or record
    // the focus, which the disabled list has lost by then.
    if (!Enable && BusyCount == 1) {
        Answers.begin();
        // Disabling the list takes the keyboard focus from it: it comes back when the
        // window is idle again.
        // (The window's own focus child: a dialog that just closed may still hold the
        // application's focus.)
        m_focusBeforeBusy = focusWidget();
    } else if (Enable && idle) {
        Answers.showKeptWarnings(this);
    }
    // Disables the menu bar's entries as a whole. View is left out, so its items can still be used
    // during a command.
    FileMn->menuAction()->setEnabled(idle);
    EditMn->menuAction()->setEnabled(idle);
    OptionsMn->menuAction()->setEnabled(idle);
    HelpMn->menuAction()->setEnabled(idle);
    ListView->setEnabled(idle);
    for (QWidget* b : {SpdBtnNew, SpdBtnOpen, SpdBtnClose, SpdBtnAdd, SpdBtnExtract, SpdBtnRemove, SpdBtnView})
        b->setEnabled(idle);
    // Every write keeps the old archive or makes the new one wherever it stops, with a
    // temporary file or without, and reading changes nothing: Abort is safe whenever an
    // operation runs.
    AbortSB->setEnabled(!idle);
    if (idle)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
    // Done on each enabling call, nested ones included, so the summary is already shown when an
    // inner step ends.
    if (Enable) {
        PaintProgress();   // what the last file's events said, before the summary follows
        ProgressBar2->setValue(0);
        SetStatusText(SummaryText());
    }
    // Comes after the list has been enabled again, since a disabled widget cannot take the focus.
    // The tests pass over a widget that was hidden or disabled during the command.
    if (Enable && idle && m_focusBeforeBusy && m_focusBeforeBusy->isEnabled() && m_focusBeforeBusy->isVisible())
        m_focusBeforeBusy->setFocus();
    // Emitted last, when the controls already show the new state. Nested calls emit it too, so a
    // receiver can get true several times in a row.
    emit BusyChanged(!idle);
}

void TMainFormFm::UpdateArchiveButtons()
{
    // Close and Add depend on an open archive; the other buttons set here depend on the selection.
    SpdBtnClose->setEnabled(archiveOpen());
    SpdBtnAdd->setEnabled(archiveOpen());
    UpdateSelectionButtons();
}

void TMainFormFm::UpdateSelectionButtons()
{
    // Called for mouse clicks and, through selectionChanged, for selection by keyboard, so both
    // ways of selecting leave the buttons alike.
    const bool selected = ListView->selectionModel()->hasSelection();
    SpdBtnRemove->setEnabled(selected);
    SpdBtnExtract->setEnabled(selected);
    SpdBtnView->setEnabled(selected);
}

void TMainFormFm::ListViewClick()
{
    UpdateSelectionButtons();
}

void TMainFormFm::ShowHint(const QString& hint)
{
    // Going through SetStatusText also drops a file text still waiting to be painted, which would
    // otherwise replace the hint.
    SetStatusText(hint);
}

void TMainFormFm::SetStatusText(const QString& text)
{
    if (Progress)
        Progress->dropFileText();   // this text is newer than the file's
    StatusBar1->setPanelText(text);
}

QString TMainFormFm::StatusText() const
{
    return StatusBar1->panelText();
}

QString TMainFormFm::NumberForm(int64_t value)
{
    // Writes the number as the default locale does: 1234567 becomes 1,234,567 in US English. The
    // cast picks one overload of toString, since int64_t is not the same type as qlonglong on
    // every platform.
    return QLocale().toString(qlonglong(value));
}

QString TMainFormFm::SummaryText() const
{
    // With 5 of 120 rows passing the filter the text is "5 of 120 entries". The byte totals are
    // left out, because TotalSize and TotalPacked are summed while listing and cover the whole
    // archive, not the rows shown.
    if (ListModel->filtered())   // the quick filter is on
        return tr("%1 of %n entries", nullptr, ListModel->totalRowCount()).arg(ListModel->rowCount());
    // Both numbers go into one call of arg, which fills %1 and %2 together, so text put in for the
    // first is not searched for the second.
    return tr("%n Entries, %1 Bytes, %2 Bytes.", nullptr, ListModel->rowCount())
        .arg(NumberForm(TotalSize), NumberForm(TotalPacked));
}

void TMainFormFm::SetCaptionFor(const QString& zipPath)
{
    // Takes the file name without its folder: an archive reports.zip in any folder gives a title
    // starting with "reports.zip". An empty path gives "Untitled".
    const QString caption = zipPath.isEmpty()
                                ? tr("Untitled") + tr(" - Quorvane for Windows 95")
                                : FileNamePart(zipPath) + tr(" - Quorvane for Windows 95");
    setWindowTitle(caption);
    // The application's title follows the caption (the task bar shows the window's).
    qApp->setProperty("Title", caption);
}

// ---------------------------------------------------------------------------
// View menu

void TMainFormFm::MnDisplayButtonsClick()
{
    // Inverts the check and then makes the toolbar follow it. A caller that wants the toolbar
    // hidden must therefore come in with the item checked.
    MnDisplayButtons->setChecked(!MnDisplayButtons->isChecked());
    ToolBar->setVisible(MnDisplayButtons->isChecked());
}

void TMainFormFm::MnTextLabelsClick()
{
    // Inverts the check like the other View handlers. FormShow repeats the styling below without
    // the inversion, so a change to the look of the buttons belongs in both places.
    MnTextLabels->setChecked(!MnTextLabels->isChecked());
    const bool labels = MnTextLabels->isChecked();
    for (QToolButton* b : ToolBar->findChildren<TSpeedButton*>()) {
        b->setToolButtonStyle(labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // Buttons without labels are drawn flat until the mouse is over them; buttons with labels
        // keep their raised edge.
        b->setAutoRaise(!labels);
    }
}

void TMainFormFm::MnStatusbarClick()
{
    // The same rule as above: the check is inverted here, and the status bar follows the new
    // value.
    MnStatusbar->setChecked(!MnStatusbar->isChecked());
    StatusBar1->setVisible(MnStatusbar->isChecked());   // the progress bar lies on it
}

} // namespace quorvane
