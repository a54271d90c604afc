// The archive browser and the program group, opened from the File and Edit menus.

#include "MainFormFm.h"

#include "FrmBrowse.h"
#include "EntryListModel.h"
#include "FrmCreateGroup.h"
#include "Prompts.h"

#include <QPointer>

namespace quorvane {

void TMainFormFm::BrowseArchives1Click()
{
    TBrowseHost host;
    host.OpenZipFile = [this](const QString& path) { OpenZipFile(path); };
    host.Busy = [this] { return BusyCount > 0; };
    host.CloseBrowser = [this] { return Settings.CloseBrowser; };
    host.Owner = this;
    host.BringToFront = [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    };
    // A window of its own (not kept above this one), which goes when this window goes.
    QPointer<TFrmBrowse> browser = new TFrmBrowse(std::move(host));
    connect(this, &TMainFormFm::BusyChanged, browser.data(), &TFrmBrowse::HostBusyChanged);
    connect(this, &QObject::destroyed, browser.data(), [browser] { delete browser.data(); });
    browser->show();
}

void TMainFormFm::EditCreateGroupIcons1Click()
{
    // As "&Add...": only for an open archive (its key also reaches here without the menu).
    if (!archiveOpen() || (MainXz.MultidiskMode && ListModel->rowCount() > 0))
        return;
    TCreateGroupHost host;
    host.MainXz = &MainXz;
    host.Settings = &Settings;
    host.EditSelectAllMnClick = [this] { EditSelectAllMnClick(); };
    host.ExtractFiles = [this](const QString& folder) { ExtractFiles(folder); };
    TFrmCreateGroup dialog(std::move(host), this);
    platform::Prompts::execDialog(&dialog);
}

} // namespace quorvane
