// The configuration dialog, the archive browser, the archive information and comment
// dialogs, the program group dialog and the help commands are not built yet: their
// menu items and buttons are in place and do nothing until those windows land.

#include "MainFormFm.h"

namespace quorvane {

// ---- Dialogs and help ----
void TMainFormFm::Configuration1Click() {}
void TMainFormFm::BrowseArchives1Click() {}
void TMainFormFm::ArchiveInformation1Click() {}
void TMainFormFm::AddComment1Click() {}
void TMainFormFm::EditCreateGroupIcons1Click() {}
void TMainFormFm::HelpTopics1Click() {}
void TMainFormFm::Searchforhelpon1Click() {}
void TMainFormFm::HowtoUseHelp2Click() {}
void TMainFormFm::QuickStartTutorial1Click() {}
void TMainFormFm::ReadMeFile1Click() {}
void TMainFormFm::HelpAboutMnClick() {}

} // namespace quorvane
