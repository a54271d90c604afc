// The configuration dialog and the archive information and comment dialogs, opened
// from the Options, File and Edit menus.

#include "MainFormFm.h"

#include "EntryListModel.h"
#include "FrmArchiveInfo.h"
#include "FrmConfiguration.h"
#include "OverwriteSetting.h"
#include "Prompts.h"
#include "SecretStore.h"

#include <QApplication>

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
    {
        TFrmConfiguration dialog(Settings, MainXz, this, platform::SecretStore::serviceReachable(), this);
        platform::Prompts::execDialog(&dialog);
    }
    // Whichever button closed it: Cancel applies the unchanged setting again.
    ApplyOverwriteSetting(MainXz, Settings.Overwrite);
}

void TMainFormFm::ArchiveInformation1Click()
{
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
    platform::Prompts::execDialog(&dialog);
}

} // namespace quorvane
