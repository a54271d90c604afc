#pragma once
// Text helpers. Positions count from 1; lengths and positions count Unicode
// characters (never half of one).

#include <QString>

namespace quorvane {

// Position of the first occurrence of part in text; 0 when it does not occur.
int TextPos(const QString& text, const QString& part);
// Number of characters.
int TextLength(const QString& text);
// At most count characters from position start. A start below 1 counts as 1 without
// shortening count; a start beyond the last character or a negative count gives "".
QString TextCopy(const QString& text, int start, int count);
// TextCopy(text, 1, count).
QString TextLeft(const QString& text, int count);
// The last count characters; the whole text when count is at least its length; ""
// when count is 0 or less or the text is empty.
QString TextRight(const QString& text, int count);
// A signed 32-bit value in decimal, "-" before a negative one.
QString IntToText(int value);
// Lax conversion that never fails: leading blanks skipped; then an optional sign and
// decimal digits, or "$" and hexadecimal digits. At the first character that does not
// fit, the value of the digits read so far without the sign; 0 when no digit came
// first. A fully valid text gives its value with its sign.
int TextToInt(const QString& text);
// The trailing-separator rule of the folder settings: one "/" at the end is removed;
// the root "/" stays as it is.
QString WithoutTrailingSlash(const QString& folder);
// Copies every byte of source into dest (created or emptied); false when opening,
// creating or copying fails.
bool CopyFileByStreams(const QString& source, const QString& dest);

} // namespace quorvane
