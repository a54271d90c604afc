// The Help menu: contents, search, how to use help, quick start, read-me and about box.

#include "MainFormFm.h"

namespace quorvane {

void TMainFormFm::HelpTopics1Click() {}
void TMainFormFm::Searchforhelpon1Click() {}
void TMainFormFm::HowtoUseHelp2Click() {}
void TMainFormFm::QuickStartTutorial1Click() {}
void TMainFormFm::ReadMeFile1Click() {}
void TMainFormFm::HelpAboutMnClick() {}

} // namespace quorvane
