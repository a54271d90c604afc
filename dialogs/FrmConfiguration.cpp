/*
 * Builds a tabbed dialog in code, loads it from a settings object held by reference, and copies it
 * back when OK is pressed. The constructor first creates every control and then fills them, and
 * from then on the controls are the working copy: the settings stay untouched until OK, so Cancel
 * has nothing to undo. OK stores the values, then passes them on to the main window and the engine
 * before it accepts. List positions and radio button ids are themselves the stored values, so
 * reordering items changes what existing settings mean. Each tab page carries its own help topic
 * number, which F1 looks up.
 */
#include "FrmConfiguration.h"

#include "EngineSettings.h"
#include "DialogParts.h"
#include "Funcs.h"
#include "HelpSeam.h"
#include "StayOnTop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvane {

namespace {

// page() writes this property and showCurrentTabHelp() reads it back. Both must use the same name,
// since reading a property that was never set gives 0 rather than an error.
constexpr const char* kHelpContext = "HelpContext";   // int on each tab page

// The page is made without a parent; the tab widget takes ownership when createControls() adds it.
QWidget* page(int helpContext)
{
    auto* w = new QWidget;
    w->setProperty(kHelpContext, helpContext);
    return w;
}

// The buddy receives the focus when the letter after "&" in the caption is pressed with Alt, so
// the field has to exist before its caption is made.
QLabel* captionFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// The object name is given as plain Latin-1 text and is not translated, unlike the caption, so
// lookups by name work in every language.
QCheckBox* checkBox(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* edit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The position of an item is the number kept in the settings, counted from 0. Append new items at
// the end, or stored values will select something else.
QComboBox* dropDownList(const char* name, const QStringList& items)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    return list;
}

// A group box whose first row carries the picture in its top right corner.
QGridLayout* groupWithPicture(QGroupBox* group, const QString& picture, int rows)
{
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(0, 1);
    auto* label = DialogPicture(picture);
    // The picture takes column 1 from row 0 down over the given rows, at least one. With 1, as
    // both callers pass, the widget in row 0 must stay in column 0, while later rows may span both
    // columns.
    grid->addWidget(label, 0, 1, qMax(1, rows), 1, Qt::AlignTop | Qt::AlignRight);
    return grid;
}

} // namespace

// The settings and the engine are kept as references and written to by OK, so both must outlive
// the dialog. The window whose on-top state OK changes is passed apart from the parent and need
// not be the same.
TFrmConfiguration::TFrmConfiguration(TSettings& settings, engine::TZipEngine& engine, QWidget* mainWindow,
                                     bool passwordKept, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_engine(engine), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FrmConfiguration"));
    setWindowTitle(tr("Quorvane Configuration"));
    // A fixed dialog border: title, system menu and close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Has to come before FormCreate(), which writes through the control pointers set here.
    createControls(passwordKept);
    FormCreate();
}

void TFrmConfiguration::createControls(bool passwordKept)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setMinimumSize(313, 330);   // the arrangement's size at 8 points; larger fonts grow it
    // The dialog is as wide as its tabs, so that longer translations of their names show whole.
    PageControl1->setUsesScrollButtons(false);
    // Adding the pages in this order makes Options index 0, the tab that FormCreate() brings to
    // the front.
    PageControl1->addTab(createOptionsTab(), tr("Options"));
    PageControl1->addTab(createAddOptionsTab(), tr("Add Options"));
    PageControl1->addTab(createExtractOptionsTab(), tr("Extract Options"));
    PageControl1->addTab(createPasswordTab(passwordKept), tr("Password"));
    PageControl1->addTab(createOtherTab(), tr("Other"));

    Button3 = new QPushButton(tr("&Help"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button2 = new QPushButton(tr("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(tr("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton* b : {Button3, Button2, Button1}) {
        b->setMinimumSize(75, 25);
        // A push button in a dialog is otherwise an automatic default and would take Enter while
        // it has the focus. With this off, Enter on Help or Cancel goes to OK; Space still presses
        // the focused button.
        b->setAutoDefault(false);
    }
    Button2->setDefault(true);   // Enter; Esc rejects like Cancel
    connect(Button2, &QPushButton::clicked, this, &TFrmConfiguration::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFrmConfiguration::Button1Click);
    // The button and F1 differ: the button opens the topic of the dialog as a whole, F1 that of
    // the current tab.
    connect(Button3, &QPushButton::clicked, this, &TFrmConfiguration::Button3Click);
    // F1 opens the topic of the tab on show.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TFrmConfiguration::showCurrentTabHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addSpacing(5);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 6);
    layout->setSpacing(7);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // a fixed border that still fits its texts
    // Comes last because it needs the controls of all five tabs and the three buttons, already
    // placed in this one window.
    arrangeTabOrder();
}

QWidget* TFrmConfiguration::createOptionsTab()
{
    TabOptions = page(1007);
    TabOptions->setObjectName(QStringLiteral("TabOptions"));

    auto* settings = new QGroupBox(tr("&Settings:"));
    CkBxOnTop = checkBox("CkBxOnTop", tr("&Always on Top"));
    CkBxUseTemp = checkBox("CkBxUseTemp", tr("Use &Temp File during Add and Delete Options"));
    EdTempFolder = edit("EdTempFolder");
    // The picture stands beside the first check box only, so the rows below it are added across
    // both columns.
    QGridLayout* grid = groupWithPicture(settings, QStringLiteral(":/dialogs/settings.svg"), 1);
    grid->addWidget(CkBxOnTop, 0, 0);
    grid->addWidget(CkBxUseTemp, 1, 0, 1, 2);
    grid->addWidget(captionFor(tr("Temp &File Folder:"), EdTempFolder), 2, 0, 1, 2);
    grid->addWidget(EdTempFolder, 3, 0, 1, 2);

    auto* confirm = new QGroupBox(tr("Confirm &When:"));
    CkBxRemove = checkBox("CkBxRemove", tr("Remove Button Pressed"));
    CkBxAdd = checkBox("CkBxAdd", tr("Add Button Pressed"));
    CkBxExtract = checkBox("CkBxExtract", tr("Extract Button Pressed"));
    auto* confirmLayout = new QVBoxLayout(confirm);
    for (QCheckBox* box : {CkBxRemove, CkBxAdd, CkBxExtract})
        confirmLayout->addWidget(box);

    auto* level = new QGroupBox(tr("Compression &Level:"));
    TrackBar1 = new QSlider(Qt::Horizontal);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The same limits as in FormCreate(), which bounds the stored level to 0 to 8. Change both
    // together, along with the two end labels.
    TrackBar1->setRange(0, 8);
    TrackBar1->setSingleStep(1);
    // Page Up and Page Down move two levels: from 3 to 5, but from 7 only to 8, where the range
    // ends.
    TrackBar1->setPageStep(2);
    TrackBar1->setTickInterval(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    auto* levelLayout = new QGridLayout(level);
    levelLayout->addWidget(TrackBar1, 0, 0, 1, 2);
    levelLayout->addWidget(new QLabel(tr("0 (Stored)")), 1, 0, Qt::AlignLeft);
    levelLayout->addWidget(new QLabel(tr("8 (Highest)")), 1, 1, Qt::AlignRight);

    auto* layout = new QVBoxLayout(TabOptions);
    layout->addWidget(settings);
    layout->addWidget(confirm);
    layout->addWidget(level);
    layout->addStretch(1);
    return TabOptions;
}

QWidget* TFrmConfiguration::createAddOptionsTab()
{
    TabAddOptions = page(1005);
    TabAddOptions->setObjectName(QStringLiteral("TabAddOptions"));

    auto* options = new QGroupBox(tr("Add Options"));
    CkBxClearDisk = checkBox("CkBxClearDisk", tr("Clear Disks on Multiple &Disk Archive"));
    CkBxIncludeHidden = checkBox("CkBxIncludeHidden", tr("Include &Hidden Files"));
    // The caption speaks of removing, but this box stands for the setting MoveFiles. CkBxRemove on
    // the Options tab is another matter: it holds ConfirmRemove.
    CkBxMoveFiles = checkBox("CkBxMoveFiles", tr("Remove &Files "));
    CkBxStorePath = checkBox("CkBxStorePath", tr("&Store Folder Path in Archive"));
    CkBxRecurse = checkBox("CkBxRecurse", tr("&Recurse Folders into Archive"));
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {CkBxClearDisk, CkBxIncludeHidden, CkBxMoveFiles, CkBxStorePath, CkBxRecurse})
        optionsLayout->addWidget(box);

    auto* extensions = new QGroupBox(tr("Store Files with &Extensions:"));
    EdStoredExt = edit("EdStoredExt");
    // Button2Click() applies the same limit of 255 when it stores the text, so the two numbers
    // belong together.
    LimitCharacters(EdStoredExt, 255);
    auto* extensionsLayout = new QVBoxLayout(extensions);
    extensionsLayout->addWidget(EdStoredExt);

    auto* layout = new QVBoxLayout(TabAddOptions);
    layout->addWidget(options);
    layout->addWidget(extensions);
    layout->addStretch(1);
    return TabAddOptions;
}

QWidget* TFrmConfiguration::createExtractOptionsTab()
{
    TabExtractOptions = page(1006);
    TabExtractOptions->setObjectName(QStringLiteral("TabExtractOptions"));

    auto* options = new QGroupBox(tr("&Extract Options:"));
    // Stored as 0, 1 and 2 in this order. Button2Click() relies on index 2 being "Prompt User" as
    // its fallback.
    CmOverwrite = dropDownList("CmOverwrite", {tr("Never Overwrite"), tr("Always Overwrite"),
                                               tr("Prompt User")});
    EdDefaultExtractPath = edit("EdDefaultExtractPath");
    // Stored by position as well: 0 extracts all, 1 freshens, 2 updates.
    CmExtractMethod = dropDownList("CmExtractMethod",
                                   {tr("Extract All"), tr("Freshen"), tr("Update")});
    CkBxExtractPath = checkBox("CkBxExtractPath", tr("Extract Files to &Stored Folder"));
    auto* layout = new QVBoxLayout(options);
    layout->addWidget(captionFor(tr("Overwrite Existing File &Method:"), CmOverwrite));
    layout->addWidget(CmOverwrite);
    layout->addSpacing(6);
    layout->addWidget(captionFor(tr("&Default Extract Folder:"), EdDefaultExtractPath));
    layout->addWidget(EdDefaultExtractPath);
    layout->addSpacing(6);
    layout->addWidget(captionFor(tr("E&xtract Method:"), CmExtractMethod));
    layout->addWidget(CmExtractMethod);
    layout->addSpacing(6);
    layout->addWidget(CkBxExtractPath);

    auto* tabLayout = new QVBoxLayout(TabExtractOptions);
    tabLayout->addWidget(options);
    tabLayout->addStretch(1);
    return TabExtractOptions;
}

QWidget* TFrmConfiguration::createPasswordTab(bool passwordKept)
{
    TabPassword = page(1009);
    TabPassword->setObjectName(QStringLiteral("TabPassword"));

    auto* group = new QGroupBox(tr("Password:"));
    auto* about = new QLabel(tr(
        "The password will be used to encrypt any new files added to an archive and to unencrypt files in the "
        "archive that are password encrypted.  Leave the password blank if you desire no file encryption.  The "
        "password can be up to 80 characters."));
    about->setWordWrap(true);
    EdPassword = edit("EdPassword");
    // The limit appears three times: in the text above, here, and in Button2Click() where the
    // password is stored.
    LimitCharacters(EdPassword, 80);
    EdPassword->setEchoMode(QLineEdit::Password);
    EdPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*" for each character
    QGridLayout* grid = groupWithPicture(group, QStringLiteral(":/dialogs/password.svg"), 1);
    // The text shares its row with the picture, so it stays in column 0 and wraps to the width
    // left there.
    grid->addWidget(about, 0, 0);
    grid->addWidget(captionFor(tr("Stored &Password for Files:"), EdPassword), 1, 0, 1, 2);
    grid->addWidget(EdPassword, 2, 0, 1, 2);
    LblPasswordNotKept = new QLabel(
        tr("No Secret Service is running, so the password will be kept for this run only."));
    LblPasswordNotKept->setObjectName(QStringLiteral("LblPasswordNotKept"));
    LblPasswordNotKept->setWordWrap(true);
    LblPasswordNotKept->setVisible(!passwordKept);
    grid->addWidget(LblPasswordNotKept, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(TabPassword);
    layout->addWidget(group);
    layout->addStretch(1);
    return TabPassword;
}

QWidget* TFrmConfiguration::createOtherTab()
{
    TabOther = page(1008);
    TabOther->setObjectName(QStringLiteral("TabOther"));

    RdGrpMouseAction = new QGroupBox(tr("&Mouse Double Click Action:"));
    RdGrpMouseAction->setObjectName(QStringLiteral("RdGrpMouseAction"));
    const QString hint =
        tr("Select Action for Quorvane to Perform when you Double Click on a File in an Archive");
    RdGrpMouseAction->setToolTip(hint);
    RdGrpMouseAction->setStatusTip(hint);
    // The group is no widget and no layout takes it over, so the dialog is made its owner. It
    // keeps the three buttons exclusive and maps them to ids.
    MouseActionItems = new QButtonGroup(this);
    auto* items = new QVBoxLayout(RdGrpMouseAction);
    const QString captions[] = {tr("&View the File"), tr("&Extract the File from the Archive"),
                                tr("&Remove the File from the Archive")};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(captions[i]);
        item->setToolTip(hint);
        // The id is the value stored as MouseAction: 0 views, 1 extracts, 2 removes. It must
        // follow the order of the captions.
        MouseActionItems->addButton(item, i);
        items->addWidget(item);
    }
    CkBxCloseBrowser = checkBox("CkBxCloseBrowser", tr("Close Archive &Browser after opening an Archive"));

    auto* layout = new QVBoxLayout(TabOther);
    layout->addWidget(RdGrpMouseAction);
    layout->addWidget(CkBxCloseBrowser);
    layout->addStretch(1);
    return TabOther;
}

// Chains each control to the one after it in the list, across all tabs; controls on hidden pages
// are passed over when Tab is pressed. OK and Cancel come before Help, although Help stands
// leftmost. A new control needs a place in this list.
void TFrmConfiguration::arrangeTabOrder()
{
    const QList<QWidget*> order = {
        PageControl1,         CkBxOnTop,         CkBxUseTemp,        EdTempFolder,
        CkBxRemove,           CkBxAdd,           CkBxExtract,        TrackBar1,
        CkBxClearDisk,        CkBxIncludeHidden, CkBxMoveFiles,      CkBxStorePath,
        CkBxRecurse,          EdStoredExt,       CmOverwrite,        EdDefaultExtractPath,
        CmExtractMethod,      CkBxExtractPath,   EdPassword,         MouseActionItems->button(0),
        MouseActionItems->button(1), MouseActionItems->button(2), CkBxCloseBrowser, Button2,
        Button1,              Button3,
    };
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Copies the settings into the controls and changes none of them. A stored value that no control
// can show is adjusted on the way in, and OK then stores what the control holds.
void TFrmConfiguration::FormCreate()
{
    const TSettings& s = m_settings;
    // A level of 12 shows as 8 and one of -3 as 0; pressing OK stores the bounded number.
    TrackBar1->setValue(qBound(0, s.CompressionLevel, 8));

    // Pairs each check box with its setting. A new check box needs a line here and a matching one
    // in Button2Click(), or its state is lost in one direction.
    const std::pair<QCheckBox*, bool> checks[] = {
        {CkBxOnTop, s.OnTop},           {CkBxUseTemp, s.UseTempFile},
        {CkBxRemove, s.ConfirmRemove},  {CkBxAdd, s.ConfirmAdd},
        {CkBxExtract, s.ConfirmExtract}, {CkBxClearDisk, s.ClearDisk},
        {CkBxIncludeHidden, s.IncludeHidden}, {CkBxMoveFiles, s.MoveFiles},
        {CkBxStorePath, s.StorePath},   {CkBxRecurse, s.Recurse},
        {CkBxExtractPath, s.ExtractPath}, {CkBxCloseBrowser, s.CloseBrowser},
    };
    for (const auto& [box, value] : checks)
        box->setChecked(value);

    EdTempFolder->setText(s.TempFolder);
    EdStoredExt->setText(s.StoredExt);
    EdDefaultExtractPath->setText(s.DefaultExtractPath);
    EdPassword->setText(s.Password);

    // Above the last item selects the last one; below 0 selects none.
    const int mouseAction = qMin(s.MouseAction, 2);
    // An exclusive group refuses to uncheck its checked button, so it could not be brought to the
    // state with none selected. With the rule off, each button simply takes its own state; the
    // rule returns after the loop for the user's clicks.
    MouseActionItems->setExclusive(false);
    for (QAbstractButton* item : MouseActionItems->buttons())
        item->setChecked(MouseActionItems->id(item) == mouseAction);
    MouseActionItems->setExclusive(true);

    // A value outside 0 to 2, such as 3, becomes -1, which leaves the list with nothing selected
    // rather than showing a choice that was not stored.
    auto select = [](QComboBox* list, int value) { list->setCurrentIndex(value >= 0 && value <= 2 ? value : -1); };
    select(CmOverwrite, s.Overwrite);
    select(CmExtractMethod, s.ExtractMethod);

    // The dialog itself follows the stored setting as it was on opening. Ticking or clearing the
    // box later affects the main window, and only at OK.
    if (s.OnTop)
        platform::SetStayOnTop(this, true);
    PageControl1->setCurrentIndex(0);
}

// Lets the note on the Password tab be switched after the dialog is made; it shows exactly when
// the password is not kept.
void TFrmConfiguration::setPasswordKept(bool kept)
{
    LblPasswordNotKept->setVisible(!kept);
}

int TFrmConfiguration::mouseActionIndex() const
{
    return MouseActionItems->checkedId();   // -1 when none is checked
}

// The only place that writes the settings. All fields are filled in first, because the window and
// engine calls at the end work from them.
void TFrmConfiguration::Button2Click()
{
    TSettings& s = m_settings;
    s.CompressionLevel = TrackBar1->value();
    s.ConfirmRemove = CkBxRemove->isChecked();
    s.ConfirmAdd = CkBxAdd->isChecked();
    s.ConfirmExtract = CkBxExtract->isChecked();
    // The field was given no limit of its own when it was created, so the length is dealt with
    // here.
    s.TempFolder = TextLeft(EdTempFolder->text(), 255);
    s.OnTop = CkBxOnTop->isChecked();
    s.UseTempFile = CkBxUseTemp->isChecked();
    s.Password = TextLeft(EdPassword->text(), 80);
    s.CloseBrowser = CkBxCloseBrowser->isChecked();
    // With no button checked this stores -1, which FormCreate() shows again as none checked.
    s.MouseAction = mouseActionIndex();
    s.ClearDisk = CkBxClearDisk->isChecked();
    s.IncludeHidden = CkBxIncludeHidden->isChecked();
    s.MoveFiles = CkBxMoveFiles->isChecked();
    s.StorePath = CkBxStorePath->isChecked();
    s.Recurse = CkBxRecurse->isChecked();
    s.StoredExt = TextLeft(EdStoredExt->text(), 255);

    // Nothing selected means the stored value was out of range and the user left it so. A stored
    // 5, for example, gave index -1 in FormCreate() and is now saved as 2, "Prompt User".
    if (CmOverwrite->currentIndex() < 0)
        CmOverwrite->setCurrentIndex(2);
    s.Overwrite = CmOverwrite->currentIndex();

    s.DefaultExtractPath = TextLeft(EdDefaultExtractPath->text(), 255);
    s.ExtractPath = CkBxExtractPath->isChecked();
    s.ExtractMethod = CmExtractMethod->currentIndex();

    // Clearing "Always on Top" makes the main window an ordinary one at once, as ticking
    // it makes it stay on top at once.
    platform::SetStayOnTop(m_mainWindow, s.OnTop);

    // Needs the finished settings, so it has to stay below the last assignment to them.
    ApplyEngineSettings(s, m_engine);

    accept();
}

// Centres only on the change from hidden to shown, and before the base class shows the window, so
// it does not appear elsewhere first. A repeated call on a visible dialog leaves it where the user
// dragged it.
void TFrmConfiguration::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

// Simply closing is enough, since the edits live in the controls alone.
void TFrmConfiguration::Button1Click()
{
    reject();
}

void TFrmConfiguration::Button3Click()
{
    platform::HelpSeam::showContext(HelpContext);
}

// Reads the number that page() put on the current tab: on the Password tab that is 1009. If no tab
// is current, the dialog's own topic is used.
void TFrmConfiguration::showCurrentTabHelp()
{
    const QWidget* tab = PageControl1->currentWidget();
    platform::HelpSeam::showContext(tab ? tab->property(kHelpContext).toInt() : HelpContext);
}

} // namespace quorvane
