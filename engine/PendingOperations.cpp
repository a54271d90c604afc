// Placeholder bodies so that everything links while the operations are being written.
// Each operation module deletes its functions from here as it lands; this file goes
// away when it is empty.
#include "Operations.h"

namespace quorvane::engine::ops {

int fixArchive(TZipEngine&, bool) { return ZR_GENERIC; }
int addFiles(TZipEngine&, int) { return ZR_GENERIC; }
int deleteEntries(TZipEngine&) { return ZR_GENERIC; }
int updateZipDate(TZipEngine&) { return ZR_GENERIC; }
int writeArchiveComment(TZipEngine&, const std::string&) { return ZR_GENERIC; }

} // namespace quorvane::engine::ops
