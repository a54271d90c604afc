#pragma once
// What the program group dialog needs of the main window: its engine and settings, and
// its Select All and extraction steps.

#include <QString>

#include <functional>

namespace quorvane {

namespace engine {
class TZipEngine;
}
struct TSettings;

struct TCreateGroupHost {
    engine::TZipEngine* MainXz = nullptr;
    const TSettings* Settings = nullptr;
    std::function<void()> EditSelectAllMnClick;
    std::function<void(const QString& folder)> ExtractFiles;
};

} // namespace quorvane
