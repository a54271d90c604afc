// The archive browser and the program group, opened from the File and Edit menus.

#include "MainFormFm.h"

namespace quorvane {

void TMainFormFm::BrowseArchives1Click() {}
void TMainFormFm::EditCreateGroupIcons1Click() {}

} // namespace quorvane
