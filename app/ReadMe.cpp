/*
 * Tries one document after the other and stops at the first that opens, with the text window as
 * the last resort.
 */
#include "ReadMe.h"

#include "DataFiles.h"
#include "FileOpener.h"
#include "TextViewer.h"

namespace quorvane {

void ReadMe::show(QWidget* owner)
{
    const QString document = platform::DataFiles::find(documentName());
    if (!document.isEmpty() && platform::FileOpener::open(document))
        return;
    QString text = platform::DataFiles::find(textName());
    // The window is given a path even when nothing was found.
    if (text.isEmpty())
        text = platform::DataFiles::preferredPath(textName());
    TTextViewer::showFile(owner, text);
}

} // namespace quorvane
