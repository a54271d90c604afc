#pragma once
// The overwrite mapping: the setting's numbers (0 never, 1 always, 2 prompt) to the
// engine's policy. Applied at load, after the configuration dialog and by View.

#include "ZipEngine.h"

namespace quorvane {

// Sets the engine's Overwrite from the setting; any other value leaves it as it was.
void ApplyOverwriteSetting(engine::TZipEngine& engine, int setting);

} // namespace quorvane
