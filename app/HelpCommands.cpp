// The Help menu: contents, search, how to use help, quick start, read-me and about box.

#include "MainFormFm.h"

#include "FrmAbout.h"
#include "HelpSeam.h"
#include "Prompts.h"
#include "ReadMe.h"

namespace quorvane {

void TMainFormFm::HelpTopics1Click()
{
    platform::HelpSeam::showContext(0);
}

void TMainFormFm::Searchforhelpon1Click()
{
    platform::HelpSeam::showSearch();
}

void TMainFormFm::HowtoUseHelp2Click()
{
    platform::HelpSeam::showHelpOnHelp();
}

void TMainFormFm::QuickStartTutorial1Click()
{
    platform::HelpSeam::showContext(1036);
}

void TMainFormFm::ReadMeFile1Click()
{
    ReadMe::show(this);
}

void TMainFormFm::HelpAboutMnClick()
{
    TFrmAbout about(this);
    platform::Prompts::execDialog(&about);
}

} // namespace quorvane
