#pragma once
// Telling a text file from another kind, and the hex dump shown for the other kind in
// the plain-text window.

#include <QByteArray>
#include <QString>

namespace quorvane {

// How much of the start of a file decides whether it is text.
constexpr qsizetype kTextProbeBytes = 64 * 1024;

// True when `head`, the first bytes of a file, holds no NUL byte and is valid UTF-8.
// `cut`: the file goes on after head, so a character cut at its end is not a fault.
bool LooksLikeText(const QByteArray& head, bool cut);

// Sixteen bytes a line: the offset, the bytes in hex, the printable ASCII ones.
QString HexDump(const QByteArray& bytes);

} // namespace quorvane
