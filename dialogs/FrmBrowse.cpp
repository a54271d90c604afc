#include "FrmBrowse.h"

#include "BrowseRowDelegate.h"
#include "BrowseRows.h"
#include "Funcs.h"
#include "HelpSeam.h"
#include "IniFile.h"
#include "Operations.h"
#include "Placement.h"
#include "Prompts.h"
#include "ScreenFit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of a static library must be registered by hand, outside any namespace.
static void initBrowseResources()
{
    Q_INIT_RESOURCE(browse);
}

namespace quorvane {

QString TFrmBrowse::BrowseFolder;

namespace {

// Sets a flag for the length of a scope and puts it back, also when it was set already.
class WorkingScope {
public:
    explicit WorkingScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~WorkingScope() { m_flag = m_was; }
    WorkingScope(const WorkingScope&) = delete;
    WorkingScope& operator=(const WorkingScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// A picture button that the keyboard reaches: Tab stops at it, and `key` (shown in its
// tooltip, as a picture has no letter to underline) presses it.
QToolButton* pictureButton(const QString& name, const QString& picture, const QString& hint, const QKeySequence& key,
                           QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(38, 38);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoRaise(true);
    b->setShortcut(key);
    b->setStatusTip(hint);
    b->setToolTip(hint.trimmed() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                  QLatin1Char(')'));
    return b;
}

// The arrangement's pixel sizes are for an 8-point font (13 pixels high at 96 dpi).
double fontScale(const QWidget* w)
{
    return qMax(1.0, w->fontMetrics().height() / 13.0);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

TFrmBrowse::TFrmBrowse(TBrowseHost host, QWidget* parent) : QWidget(parent, Qt::Window), m_host(std::move(host))
{
    initBrowseResources();
    setObjectName(QStringLiteral("FrmBrowse"));
    setWindowTitle(tr("Quorvane Archive Browser"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window's closing ends the program even while browsers are open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty("HelpContext", HelpContext);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(43);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(2);
    SpdBtnBrowse = pictureButton(QStringLiteral("SpdBtnBrowse"), QStringLiteral(":/browse/browse-folder.svg"),
                                 tr("Select Archive Directory to Browse"),
                                 QKeySequence(Qt::ALT | Qt::Key_D), Panel1);
    SpdBtnOpen = pictureButton(QStringLiteral("SpdBtnOpen"), QStringLiteral(":/browse/open-archive.svg"),
                               tr("Open the Selected Archive "), QKeySequence(Qt::ALT | Qt::Key_O),
                               Panel1);
    panelLayout->addWidget(SpdBtnBrowse);
    panelLayout->addWidget(SpdBtnOpen);
    panelLayout->addStretch(1);
    layout->addWidget(Panel1);

    auto* headerModel = new QStandardItemModel(0, 2, this);
    headerModel->setHorizontalHeaderLabels({tr("Archive Name"), tr("Archive Comment")});
    FilesHd = new QHeaderView(Qt::Horizontal, this);
    FilesHd->setObjectName(QStringLiteral("FilesHd"));
    FilesHd->setModel(headerModel);
    FilesHd->setSectionsClickable(false);
    FilesHd->setHighlightSections(false);
    // The comment column takes what the window has left, so both follow its width.
    FilesHd->setStretchLastSection(true);
    FilesHd->setSectionResizeMode(QHeaderView::Interactive);
    FilesHd->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const double scale = fontScale(this);
    FilesHd->resizeSection(0, int(150 * scale));
    FilesHd->resizeSection(1, int(300 * scale));
    FilesHd->setFixedHeight(qMax(17, FilesHd->sizeHint().height()));
    layout->addWidget(FilesHd);

    Rows = new TBrowseRows(this);
    FilesLb = new QListView(this);
    FilesLb->setObjectName(QStringLiteral("FilesLb"));
    FilesLb->setModel(Rows);
    FilesLb->setFrameShape(QFrame::NoFrame);
    FilesLb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FilesLb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilesLb->setUniformItemSizes(true);
    FilesLb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 16 pixels, or the font's height where the system font needs more.
    const int rowHeight = qMax(16, FilesLb->fontMetrics().height() + 2);
    FilesLb->setItemDelegate(new TBrowseRowDelegate(FilesHd, rowHeight, FilesLb));
    FilesLb->installEventFilter(this);
    layout->addWidget(FilesLb, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    m_hintPanel = new QLabel(StatusBar1);
    m_hintPanel->setTextFormat(Qt::PlainText);   // the hint names the browse folder
    m_hintPanel->setMinimumWidth(200);
    StatusBar1->addWidget(m_hintPanel, 1);
    StatusBar1->setFixedHeight(qMax(19, StatusBar1->sizeHint().height()));
    layout->addWidget(StatusBar1);

    Placement1 = new TPlacement(this);
    Placement1->IniFileName = QStringLiteral("QUORVANE.INI");
    Placement1->Entry = QStringLiteral("FrmBrowse");

    // The engine that reads the comments, with the form's values.
    ZipEngine1.ProcessMessages = [this] { pumpMessages(); };

    connect(SpdBtnBrowse, &QToolButton::clicked, this, &TFrmBrowse::SpdBtnBrowseClick);
    connect(SpdBtnOpen, &QToolButton::clicked, this, &TFrmBrowse::FilesLbDblClick);
    connect(FilesLb, &QAbstractItemView::clicked, this, &TFrmBrowse::FilesLbClick);
    connect(FilesLb, &QAbstractItemView::doubleClicked, this, &TFrmBrowse::FilesLbDblClick);
    // Keyboard selection counts as a click.
    connect(FilesLb->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFrmBrowse::FilesLbClick);
    connect(FilesHd, &QHeaderView::sectionResized, this, &TFrmBrowse::FilesHdSectionResize);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { platform::HelpSeam::showContext(HelpContext); });

    setTabOrder(SpdBtnBrowse, SpdBtnOpen);
    setTabOrder(SpdBtnOpen, FilesLb);
    resize(int(342 * scale), int(307 * scale));
}

TFrmBrowse::~TFrmBrowse()
{
    FormDestroy();
}

void TFrmBrowse::FormShow()
{
    updateButtons();
    // The first time, over the main window rather than wherever the window manager puts
    // a new window (a corner); afterwards where the user left it, on the screen.
    if (!Placement1->PlacementStored())
        CentreOver(this, m_host.Owner);
    Placement1->RestorePlacement();
    KeepOnScreen(this);
    if (!FilesLb->hasFocus())
        (Rows->rowCount() > 0 ? static_cast<QWidget*>(FilesLb) : SpdBtnBrowse)->setFocus();
}

void TFrmBrowse::FormDestroy()
{
    try {
        Placement1->SavePlacement();
    } catch (const IniWriteError&) {
        // The window is going away; there is no one left to tell.
    }
}

void TFrmBrowse::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmBrowse::closeEvent(QCloseEvent* e)
{
    if (m_working) {
        e->ignore();
        m_closePending = true;
        return;
    }
    QWidget::closeEvent(e);
}

bool TFrmBrowse::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        StatusBarShowHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QWidget::event(e);
}

bool TFrmBrowse::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FilesLb && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FilesLbDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TFrmBrowse::StatusBarShowHint(const QString& hint)
{
    m_hintPanel->setText(hint);
}

QString TFrmBrowse::hintText() const
{
    return m_hintPanel->text();
}

bool TFrmBrowse::busy() const
{
    return m_working || (m_host.Busy && m_host.Busy());
}

void TFrmBrowse::updateButtons()
{
    const bool idle = !busy();
    SpdBtnBrowse->setEnabled(idle);
    SpdBtnOpen->setEnabled(idle && FilesLb->selectionModel()->hasSelection());
}

void TFrmBrowse::HostBusyChanged()
{
    updateButtons();
}

void TFrmBrowse::FilesLbClick()
{
    updateButtons();
}

void TFrmBrowse::FilesHdSectionResize()
{
    FilesLb->viewport()->update();
}

void TFrmBrowse::pumpMessages()
{
    // About a hundred times a second: the windows stay responsive and the listing of a
    // large folder does not spend its time here.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastPump < 10)
        return;
    m_lastPump = now;
    QCoreApplication::processEvents();
}

void TFrmBrowse::SpdBtnBrowseClick()
{
    if (busy())
        return;
    {
        WorkingScope working(m_working);
        updateButtons();
        const QString start = BrowseFolder.isEmpty() ? QDir::currentPath() : BrowseFolder;
        const QString chosen =
            platform::Prompts::chooseFolder(this, tr("Select Archive Directory"), start);
        if (!chosen.isEmpty()) {
            BrowseFolder = chosen;
            FillList();
            FilesLb->setStatusTip(tr("Archives in %1").arg(BrowseFolder));
        }
    }
    updateButtons();
    if (m_closePending)
        close();
}

void TFrmBrowse::FillList()
{
    WorkingScope working(m_working);
    updateButtons();
    Rows->clear();
    FilesLb->setUpdatesEnabled(false);
    const QString folder = BrowseFolder;
    std::vector<TBrowseRow> rows;
    // Every entry whose name ends in ".zip" in any case counts, hidden ones and folders too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            continue;
        TBrowseRow row;
        row.path = joined(folder, name);
        ZipEngine1.ZipFileName = row.path.toStdString();
        // The comment and the result apart: a comment reading "Error #160" is not an error.
        // Only the end of each file is read, no further back than the longest comment.
        std::string comment;
        row.error = engine::ops::readArchiveComment(ZipEngine1, comment, true);
        if (row.error == 0)
            row.comment = TextLeft(QString::fromStdString(comment), 255);
        ZipEngine1.ZipFileName.clear();
        rows.push_back(std::move(row));
        if (ZipEngine1.ProcessMessages)
            ZipEngine1.ProcessMessages();
    }
    Rows->setRows(std::move(rows));
    FilesLb->setUpdatesEnabled(true);
}

void TFrmBrowse::FilesLbDblClick()
{
    if (busy())
        return;   // no second operation on either engine
    int first = -1;
    for (const QModelIndex& index : FilesLb->selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    if (first < 0)
        return;
    const QString path = Rows->row(first).path;
    bool closeAfter = false;
    {
        WorkingScope working(m_working);
        updateButtons();
        if (m_host.OpenZipFile)
            m_host.OpenZipFile(path);
        if (m_host.BringToFront)
            m_host.BringToFront();
        closeAfter = m_host.CloseBrowser && m_host.CloseBrowser();
    }
    updateButtons();
    if (closeAfter || m_closePending)
        close();
}

} // namespace quorvane
