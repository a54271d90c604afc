/*
 * Translates the stored overwrite number into the engine's policy with a plain switch; 2, for
 * instance, gives zowAsk.
 */
#include "OverwriteSetting.h"

namespace quorvane {

void ApplyOverwriteSetting(engine::TZipEngine& engine, int setting)
{
    switch (setting) {
    case 0: engine.Overwrite = engine::zowNever; break;
    case 1: engine.Overwrite = engine::zowAlways; break;
    case 2: engine.Overwrite = engine::zowAsk; break;
    default: break;
    }
}

} // namespace quorvane
