/*
 * Builds a fixed-size modal-style box in its constructor: icon, name and maker lines in a grid,
 * then a separator, the licence and the button. The text constants serve both the labels and
 * makerText, so the two cannot differ. After that only showing and key presses are handled, and
 * both lead to the one button.
 */
#include "FrmAbout.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorvane {

namespace {
// The macro only marks the text for translation; tr() looks it up at run time. Its context must
// stay the full class name, or the translation is not found.
const char* const kMaker = QT_TRANSLATE_NOOP("quorvane::TFrmAbout", "Made by the Quorvane project.");
const char* const kLicence =
    QT_TRANSLATE_NOOP("quorvane::TFrmAbout",
                      "Quorvane is free software under the GNU General Public License, version 3 or later. "
                      "It comes with no warranty.");
} // namespace

QString TFrmAbout::makerText()
{
    return tr(kMaker) + QLatin1Char('\n') + tr(kLicence);
}

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(tr("About Quorvane"));
    // Only a close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Asks the parent's top-level window, since the parent may be a widget inside it; without a
    // parent the application's icon is used.
    const QIcon icon = parent ? parent->window()->windowIcon() : QApplication::windowIcon();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(icon.pixmap(QSize(48, 48)));
    Image1->setFixedSize(48, 48);

    Label2 = new QLabel(tr("Quorvane Compression Utility"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3 = new QLabel(tr("Version 2.0"), this);
    Label3->setObjectName(QStringLiteral("Label3"));

    MakerLabel = new QLabel(tr(kMaker), this);
    MakerLabel->setObjectName(QStringLiteral("MakerLabel"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    LicenceLabel = new QLabel(tr(kLicence), this);
    LicenceLabel->setObjectName(QStringLiteral("LicenceLabel"));
    LicenceLabel->setWordWrap(true);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Lets Enter press the button.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button1->setMinimumWidth(75);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(12);
    // The icon spans two rows, so the name line and the maker line both stand beside it.
    top->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    auto* firstLine = new QHBoxLayout;
    firstLine->addWidget(Label2);
    firstLine->addSpacing(16);
    firstLine->addWidget(Label3);
    firstLine->addStretch(1);
    top->addLayout(firstLine, 0, 1);
    top->addWidget(MakerLabel, 1, 1, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);

    // Given the dialog as parent, this becomes its layout and takes in the nested ones added
    // below.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(top);
    layout->addWidget(Bevel1);
    layout->addWidget(LicenceLabel);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Nothing in the box is read as markup.
    for (QLabel* label : {Label2, Label3, MakerLabel, LicenceLabel})
        label->setTextFormat(Qt::PlainText);

    // The box does not change size; wide enough for its lines in the user's font.
    setMinimumWidth(360);
    adjustSize();
    // Only the width has a floor: a hint of 300 by 180 becomes 360 by 180, while one of 420 by 180
    // stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TFrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done on every show, so a box opened again starts with the focus on the button.
    Button1->setFocus();
}


void TFrmAbout::keyPressEvent(QKeyEvent* event)
{
    // Plain Esc goes through the click and ends in accept(), where QDialog's own handling would
    // reject. Esc with a modifier and the other keys, Enter among them, are left to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvane
