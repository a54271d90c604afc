// The configuration dialog and the archive information and comment dialogs, opened
// from the Options and Zip menus.

#include "MainFormFm.h"

namespace quorvane {

void TMainFormFm::Configuration1Click() {}
void TMainFormFm::ArchiveInformation1Click() {}
void TMainFormFm::AddComment1Click() {}

} // namespace quorvane
