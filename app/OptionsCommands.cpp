// The configuration dialog and the archive information and comment dialogs, opened
// from the Options, File and Edit menus.

#include "MainFormFm.h"

#include "EntryListModel.h"
#include "FrmArchiveInfo.h"
#include "FrmConfiguration.h"
#include "OverwriteSetting.h"
#include "Prompts.h"
#include "SecretStore.h"
#include "StoredPassword.h"

#include <QApplication>
#include <QFileInfo>

namespace quorvane {

namespace {

TListedTotals listedTotals(const TMainFormFm& w)
{
    return {w.ListModel->totalRowCount(), w.TotalSize, w.TotalPacked};
}

// The hourglass from the start of a command until the dialog is ready to be shown.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

void TMainFormFm::Configuration1Click()
{
    StoredPassword->ensureLoaded();   // the dialog shows it
    {
        using platform::SecretStore;
        const SecretStore::Reach reach = SecretStore::knownReach();
        TFrmConfiguration dialog(Settings, MainXz, this, reach != SecretStore::Reach::NotReached, this);
        if (reach == SecretStore::Reach::Unknown) {
            // Asked in the background: the dialog says so if the answer is no.
            SecretStore().readInBackground(QStringLiteral("reachability probe"), &dialog,
                                           [&dialog](const QString&, bool reached) { dialog.setPasswordKept(reached); });
        }
        platform::Prompts::execDialog(&dialog);
    }
    // Whichever button closed it: Cancel applies the unchanged setting again.
    ApplyOverwriteSetting(MainXz, Settings.Overwrite);
}

void TMainFormFm::ArchiveInformation1Click()
{
    // A new archive is written by its first Add: until then there is nothing to show,
    // and a file system error about a file the user never made would only puzzle.
    if (!QFileInfo::exists(zipFileName()) && ListModel->totalRowCount() == 0) {
        platform::Prompts::message(this, platform::BoxKind::Information, {},
                                   tr("The archive %1 has no entries yet. It is written when the first files are "
                                      "added to it.")
                                       .arg(zipFileName()),
                                   platform::BoxButtons::Ok);
        return;
    }
    WaitCursor hourglass;
    TFrmArchiveInfo dialog(MainXz, listedTotals(*this), Settings.OnTop, this);
    dialog.Tag = TFrmArchiveInfo::InformationMode;
    // The values are gathered: the user reads them with the normal cursor.
    hourglass.restore();
    platform::Prompts::execDialog(&dialog);
}

void TMainFormFm::AddComment1Click()
{
    TFrmArchiveInfo dialog(MainXz, listedTotals(*this), Settings.OnTop, this);
    dialog.Tag = TFrmArchiveInfo::CommentMode;
    dialog.ReportResult = [this](int code, const QString& verb) { return ReportResult(code, verb); };
    platform::Prompts::execDialog(&dialog);
}

} // namespace quorvane
