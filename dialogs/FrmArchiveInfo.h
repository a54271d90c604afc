#pragma once
// "Archive Information": facts about the open archive and its comment, read-only
// (Tag 0), or with the comment in an edit field that is written back to the archive
// when OK finds it changed (Tag 1).
//
// The values are gathered when the dialog is made, before the mode is set: the archive
// file's size and date and its comment from the file and the engine; the entry count and
// the sums of every entry's packed and unpacked sizes from the main window's listing,
// which added them up from the engine's statistics of each entry as it listed them (so
// the dialog opens at once on an archive of a million entries).

#include "ZipEngine.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QDateTime;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane {

// What the main window's listing counted and added up: its rows, and the sums of their
// unpacked and packed sizes (64-bit: archives over 2 GiB add up).
struct TListedTotals {
    int EntryCount = 0;
    int64_t SizeTotal = 0;
    int64_t PackedTotal = 0;
};

class TFrmArchiveInfo : public QDialog {
    Q_OBJECT
public:
    // zip: the main window's engine; listed: its listing's totals; onTop: the setting
    // OnTop.
    TFrmArchiveInfo(engine::TZipEngine& zip, const TListedTotals& listed, bool onTop, QWidget* parent = nullptr);

    static constexpr int InformationMode = 0;
    static constexpr int CommentMode = 1;
    int Tag = InformationMode;   // set by the command after making the dialog
    // Shows the message for an engine result (the main window's ReportResult); a comment
    // that could not be written is reported through it.
    std::function<int(int code, const QString& verb)> ReportResult;

    // ---- Controls ----
    QFrame* Panel1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;   // captions
    QLabel *Label4 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QLabel* Label6 = nullptr;    // the archive's path (shortened in the middle when too long)
    QLabel* Label7 = nullptr;    // file size
    QLabel* Label8 = nullptr;    // entry count
    QLabel* Label9 = nullptr;    // compression
    QLabel* Label5 = nullptr;    // file date and time
    QLabel* Label12 = nullptr;   // the comment, information mode
    QLineEdit* EdComment = nullptr;   // the comment, comment mode
    QPushButton* Button1 = nullptr;   // "OK": Enter and Escape

    // ---- What was gathered ----
    TListedTotals Listed;
    int64_t ArchiveSize = 0;
    QString Comment;

    // ---- Handlers ----
    void FormCreate(const TListedTotals& listed, bool onTop);
    void FormShow();
    void Button1Click();

    // 100 - packed / size * 100; 0 when sizeTotal is 0.
    static double Compression(int64_t packedTotal, int64_t sizeTotal);
    // Texts of the value labels, in the locale's forms.
    static QString SizeText(int64_t bytes);                // "1,234,567 bytes"
    static QString CompressionText(double compression);    // "60%", "-5%"
    static QString DateTimeText(const QDateTime& when);    // short date, long time unless midnight

    void setVisible(bool visible) override;   // opens in the middle of the screen

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;   // Escape and the window manager's close go through OK

private:
    void createControls();

    engine::TZipEngine& m_zip;
};

} // namespace quorvane
