/*
 * Resets the answers when an operation starts and shows the warnings collected during it.
 */
#include "OperationAnswers.h"

#include "Prompts.h"
#include "SkippedFilesDialog.h"

namespace quorvane {

void TOperationAnswers::begin()
{
    replaceAll.reset();
    keepWarnings = false;
    keptWarnings.clear();
    rememberedOffered = false;
    typedFor.clear();
}

void TOperationAnswers::showKeptWarnings(QWidget* parent)
{
    if (keptWarnings.isEmpty())
        return;
    // Emptied before the dialog runs its event loop, so warnings added meanwhile start a new list.
    const QStringList warnings = std::exchange(keptWarnings, {});
    TSkippedFilesDialog dialog(warnings, parent);
    platform::Prompts::execDialog(&dialog);
}

} // namespace quorvane
