#pragma once
// What an archive browser window needs of the main window: it opens archives there and
// follows its busy state and the CloseBrowser setting.

#include <QString>

class QWidget;

#include <functional>

namespace quorvane {

struct TBrowseHost {
    std::function<void(const QString& path)> OpenZipFile;
    std::function<void()> BringToFront;
    std::function<bool()> Busy;           // an operation of the main window's engine runs
    std::function<bool()> CloseBrowser;   // the setting: close the browser after opening
    QWidget* Owner = nullptr;             // the main window: a first browser opens over it
};

} // namespace quorvane
