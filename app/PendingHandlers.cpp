// Handlers whose commands are still being written. Each one is deleted from this
// file as its real body lands in the command's own source file.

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
