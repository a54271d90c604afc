// Placeholder commands so the program links while the real ones are written; each
// command file deletes its functions from here as it lands, and this file goes away.
#include "Commands.h"

namespace quorvane::cli {

int listCommand(const Args&) { return usageError("list is not available yet"); }
int testCommand(const Args&) { return usageError("test is not available yet"); }
int extractCommand(const Args&) { return usageError("extract is not available yet"); }
int commentCommand(const Args&) { return usageError("comment is not available yet"); }
int fixCommand(const Args&) { return usageError("fix is not available yet"); }
int addCommand(const Args&) { return usageError("add is not available yet"); }
int deleteCommand(const Args&) { return usageError("delete is not available yet"); }
int touchCommand(const Args&) { return usageError("touch is not available yet"); }

} // namespace quorvane::cli
