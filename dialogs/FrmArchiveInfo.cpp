#include "FrmArchiveInfo.h"

#include "DialogParts.h"
#include "LocaleFormats.h"
#include "Operations.h"
#include "Prompts.h"
#include "ShownText.h"
#include "StayOnTop.h"
#include "Utf8.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace quorvane {

namespace {

// The arrangement's pixel sizes are for an 8-point font (13 pixels high at 96 dpi);
// a larger desktop font scales them.
double fontScale(const QWidget* w)
{
    return qMax(1.0, w->fontMetrics().height() / 13.0);
}

QLabel* label(const char* name, const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFrmArchiveInfo::TFrmArchiveInfo(engine::TZipEngine& zip, const TListedTotals& listed, bool onTop, QWidget* parent)
    : QDialog(parent), m_zip(zip)
{
    setObjectName(QStringLiteral("FrmArchiveInfo"));
    setWindowTitle(tr("Archive Information"));
    // A title bar without system menu or close box: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    createControls();
    FormCreate(listed, onTop);
}

void TFrmArchiveInfo::createControls()
{
    const double scale = fontScale(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);

    Label1 = label("Label1", tr("File:"));
    Label2 = label("Label2", tr("File Size:"));
    Label3 = label("Label3", tr("Files:"));
    Label4 = label("Label4", tr("Compression:"));
    Label10 = label("Label10", tr("File Date/Time:"));
    Label11 = label("Label11", tr("Comment:"));
    Label6 = label("Label6");
    Label6->setFixedWidth(int(307 * scale));
    Label6->setTextFormat(Qt::PlainText);
    Label7 = label("Label7");
    Label8 = label("Label8");
    Label9 = label("Label9");
    Label5 = label("Label5");
    Label12 = label("Label12");
    Label12->setTextFormat(Qt::PlainText);   // a comment is shown as it is, never as markup
    Label12->setWordWrap(true);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label12->setFixedSize(int(233 * scale), int(81 * scale));   // longer comments are cut off
    EdComment = new QLineEdit;
    EdComment->setObjectName(QStringLiteral("EdComment"));
    LimitCharacters(EdComment, 255);
    EdComment->setMinimumWidth(int(225 * scale));
    EdComment->hide();

    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(int(16 * scale), int(12 * scale), int(12 * scale), int(12 * scale));
    grid->setHorizontalSpacing(int(8 * scale));
    grid->setVerticalSpacing(int(6 * scale));
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(int(6 * scale));
    fileRow->addWidget(Label1);
    fileRow->addWidget(Label6, 1);
    grid->addLayout(fileRow, 0, 0, 1, 2);
    const std::pair<QLabel*, QLabel*> rows[] = {
        {Label2, Label7}, {Label3, Label8}, {Label4, Label9}, {Label10, Label5}};
    int row = 1;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    grid->addWidget(Label11, row, 0, Qt::AlignTop);
    // Label and edit share one place; the label's room is kept in comment mode too, so
    // the dialog has the same size in both modes.
    QSizePolicy keepRoom = Label12->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Label12->setSizePolicy(keepRoom);
    grid->addWidget(Label12, row, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(EdComment, row, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, int(80 * scale));

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFrmArchiveInfo::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 5);
    layout->setSpacing(8);
    layout->addWidget(Panel1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmArchiveInfo::FormCreate(const TListedTotals& listed, bool onTop)
{
    Listed = listed;
    const QString path = QString::fromStdString(m_zip.ZipFileName);
    if (onTop)
        platform::SetStayOnTop(this, true);

    QFile archive(path);
    if (!archive.open(QIODevice::ReadOnly)) {
        // A new archive not written yet, or one that went away: the dialog opens empty.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        platform::Prompts::message(parentWidget(), platform::BoxKind::Error, {},
                                   tr("%1: %2").arg(path, archive.errorString()), platform::BoxButtons::Ok);
        QApplication::restoreOverrideCursor();
        return;
    }
    ArchiveSize = archive.size();
    archive.close();

    Label6->setText(Label6->fontMetrics().elidedText(path, Qt::ElideMiddle, Label6->width()));
    Label6->setToolTip(PlainToolTip(path));
    Label5->setText(DateTimeText(QFileInfo(path).lastModified()));

    Label7->setText(SizeText(ArchiveSize));
    Label8->setText(QString::number(Listed.EntryCount));
    Label9->setText(CompressionText(Compression(Listed.PackedTotal, Listed.SizeTotal)));

    Comment = QString::fromStdString(m_zip.GetArchiveComment());   // "Error #" and the code on failure
    Label12->setText(Comment);
}

void TFrmArchiveInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmArchiveInfo::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

void TFrmArchiveInfo::FormShow()
{
    if (Tag != CommentMode)
        return;
    Label12->hide();
    EdComment->show();
    EdComment->setText(QString::fromStdString(m_zip.GetArchiveComment()));
    EdComment->setFocus();
}

void TFrmArchiveInfo::Button1Click()
{
    if (Tag == CommentMode) {
        // Compared with what the archive holds now, case and all; an unchanged comment
        // leaves the archive file untouched.
        const QString stored = QString::fromStdString(m_zip.GetArchiveComment());
        if (stored != EdComment->text()) {
            // What SetArchiveComment does, with its result: a comment that could not be
            // written (a read-only archive, multidisk mode) must not look written.
            m_zip.Abort = false;
            const int result = m_zip.MultidiskMode
                                   ? engine::ZR_MULTIDISK_REFUSED
                                   : engine::ops::writeArchiveComment(m_zip, engine::utf8Left(EdComment->text().toStdString(), 255));
            if (ReportResult)
                ReportResult(result, QStringLiteral("updating"));
        }
    }
    accept();
}

void TFrmArchiveInfo::reject()
{
    Button1Click();
}

double TFrmArchiveInfo::Compression(int64_t packedTotal, int64_t sizeTotal)
{
    if (sizeTotal == 0)
        return 0;
    return 100.0 - double(packedTotal) / double(sizeTotal) * 100.0;
}

QString TFrmArchiveInfo::SizeText(int64_t bytes)
{
    return tr("%1 bytes").arg(QLocale().toString(qlonglong(bytes)));
}

QString TFrmArchiveInfo::CompressionText(double compression)
{
    return tr("%1%").arg(QLocale().toString(qlonglong(std::llround(compression))));
}

QString TFrmArchiveInfo::DateTimeText(const QDateTime& when)
{
    const QLocale locale;
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (QTime(time.hour(), time.minute(), time.second()) == QTime(0, 0))
        return date;   // exactly midnight: the date alone
    return date + QLatin1Char(' ') + locale.toString(time, LongTimeFormat());
}

} // namespace quorvane
