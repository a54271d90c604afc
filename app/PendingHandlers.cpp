// Handlers whose commands are still being written. Each one is deleted from this
// file as its real body lands in the command's own source file.

#include "MainFormFm.h"

namespace quorvane {

// ---- Archive file commands and recent list ----
void TMainFormFm::FileMnClick() {}
void TMainFormFm::FileNewMnClick() {}
void TMainFormFm::FileOpenMnClick() {}
void TMainFormFm::FileCloseMnClick() {}
void TMainFormFm::CopyArchive1Click() {}
void TMainFormFm::RenameArchive1Click() {}
void TMainFormFm::FileDeleteMnClick() {}
platform::Answer TMainFormFm::ConfirmReplace(const QString&) { return platform::Answer::None; }
bool TMainFormFm::RecycleArchive(const QString&) { return false; }
QString TMainFormFm::ShortenRecentPath(const QString& path) { return path; }
void TMainFormFm::AddToRecentList(const QString&) {}
void TMainFormFm::BuildRecentMenu(int, const QString&) {}
void TMainFormFm::MRUMenuClick(QAction*) {}

// ---- Entry commands ----
void TMainFormFm::EditMnClick() {}
void TMainFormFm::PopupMenu1Popup() {}
void TMainFormFm::EditAddMnClick() {}
void TMainFormFm::AddFilesToZip(const QStringList&) {}
void TMainFormFm::FileDrag1Drop() {}
void TMainFormFm::EditDeleteMnClick() {}
void TMainFormFm::EditExtractMnClick() {}
void TMainFormFm::ExtractFiles(const QString&) {}
void TMainFormFm::EditUpdateMnClick() {}
void TMainFormFm::EditUpdateZIPDateMnClick() {}
void TMainFormFm::EditSelectAllMnClick() {}
void TMainFormFm::DeselectAll2Click() {}
void TMainFormFm::FileTestMnClick() {}
void TMainFormFm::FixNormal1Click() {}
void TMainFormFm::FixAgressive1Click() {}
void TMainFormFm::FixArchive(int) {}
void TMainFormFm::OptionsMnClick() {}
void TMainFormFm::MultidiskmodeMnClick() {}
void TMainFormFm::ClearMultidiskMode() {}

// ---- Viewing ----
void TMainFormFm::SpdBtnView1Click() {}
void TMainFormFm::ListViewDblClick() {}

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
