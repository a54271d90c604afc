// Placeholder bodies so that everything links while the operations are being written.
// Each operation module deletes its functions from here as it lands; this file goes
// away when it is empty.
#include "Operations.h"

namespace quorvane::engine::ops {


} // namespace quorvane::engine::ops
