#pragma once
// The preferences that are engine properties, handed to an engine in one place: at
// start-up and when the configuration dialog is confirmed.

#include "Settings.h"

namespace quorvane::engine { class TZipEngine; }

namespace quorvane {

// Also drops a trailing "/" from the settings' temporary folder, as the engine takes it.
void ApplyEngineSettings(TSettings& s, engine::TZipEngine& e);

} // namespace quorvane
