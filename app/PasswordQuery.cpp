// The window's answer to the engine's password question: the password typed earlier for
// this archive in this run is offered once per operation without asking; otherwise the
// password box asks, and says so when the password typed last for this entry was wrong.

#include "MainFormFm.h"

#include "OperationProgress.h"
#include "PasswordDialog.h"

namespace quorvane {

void TMainFormFm::MainXzPwdQuery(engine::TZipEngine&, engine::TZipPwdQuery& Query)
{
    const QString archive = zipFileName();
    const QString entry = QString::fromStdString(Query.FileName);
    const QString remembered = Answers.passwordFor(archive);
    if (!remembered.isEmpty() && !Answers.rememberedOffered) {
        Answers.rememberedOffered = true;
        Query.Password = remembered.toStdString();
        Query.Action = engine::zpaTry;
        return;
    }
    const bool wrongBefore = Query.Attempt > 0 && Answers.typedFor == entry;
    PaintProgress();
    TPasswordDialog dialog(entry, wrongBefore, this);
    const int result = platform::Prompts::execDialog(&dialog);
    if (result == QDialog::Accepted) {
        Answers.typedFor = entry;
        Answers.rememberedOffered = true;   // the typed one is offered from now on by the engine
        Answers.rememberPassword(archive, dialog.password());
        Query.Password = dialog.password().toStdString();
        Query.Action = engine::zpaTry;
        return;
    }
    if (wrongBefore)
        Answers.forgetPassword(archive);   // the last one typed did not open this entry
    Query.Action = result == TPasswordDialog::Abort ? engine::zpaAbort : engine::zpaSkip;
    Progress->filePercent(0);
}

} // namespace quorvane
