#pragma once
// The archive browser: a window of its own, not modal, that lists the ZIP archives of a
// folder with their comments and opens the chosen one in the main window. Each use of
// "Browse Archives..." makes another one; all of them share the browse folder.
//
// While its listing runs (the window stays responsive), and while the main window's
// engine works, both buttons are disabled and Open does nothing; a close asked for during
// a listing or an Open takes effect when it has ended.

#include "BrowseHost.h"
#include "ZipEngine.h"

#include <QString>
#include <QWidget>

class QHeaderView;
class QLabel;
class QListView;
class QStatusBar;
class QToolButton;

namespace quorvane {

class TBrowseRows;
class TPlacement;

class TFrmBrowse : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1048;

    explicit TFrmBrowse(TBrowseHost host, QWidget* parent = nullptr);
    ~TFrmBrowse() override;

    // The folder last chosen in any browser window during this run.
    static QString BrowseFolder;

    engine::TZipEngine ZipEngine1;
    QWidget* Panel1 = nullptr;
    QToolButton* SpdBtnBrowse = nullptr;
    QToolButton* SpdBtnOpen = nullptr;
    QHeaderView* FilesHd = nullptr;
    QListView* FilesLb = nullptr;
    TBrowseRows* Rows = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TPlacement* Placement1 = nullptr;

    void SpdBtnBrowseClick();
    void FilesLbClick();
    void FilesLbDblClick();
    void FilesHdSectionResize();
    void StatusBarShowHint(const QString& hint);
    // The main window's engine started or finished an operation.
    void HostBusyChanged();

    // Lists the archives of BrowseFolder (step 3 of choosing a folder).
    void FillList();
    bool working() const { return m_working; }
    QString hintText() const;   // the status panel's text

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void FormDestroy();
    bool busy() const;
    void updateButtons();
    void pumpMessages();

    TBrowseHost m_host;
    QLabel* m_hintPanel = nullptr;
    bool m_working = false;
    bool m_closePending = false;
    qint64 m_lastPump = 0;
};

} // namespace quorvane
