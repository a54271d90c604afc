#pragma once
// Texts that come from an archive or the file system (names, paths, comments) as the
// windows show them. Qt guesses rich text from what a text looks like, in tooltips and
// in labels and message boxes left to guess: a name such as "<b>x.zip" would turn the
// rest into markup, and markup can make the window read any file (an image source).
// Such texts go through these helpers, or into widgets set to plain text.

#include <QString>

namespace quorvane {

// The text with its control characters, bidirectional formatting characters and line
// separators written visibly, as the command line writes them ("^M", "\u202E"; the
// table in PrintableText.h): a name shows what it holds, in the order it is stored.
QString VisibleText(const QString& text);

// A tooltip that shows `text` as it is: whatever it holds, no markup is read from it.
// Line breaks stay line breaks.
QString PlainToolTip(const QString& text);

} // namespace quorvane
