#pragma once
// Text from an archive or the file system as it may be shown, on a terminal or in a
// window: characters that would act instead of showing are written visibly, so that a
// name or a comment can neither forge a line, move or clear the screen, nor read in
// another order than it is stored.
//
//   C0 controls and DEL           "^" and the control's letter, as unzip shows them:
//                                 "^J" for a line feed, "^I" for a tab, "^[" for an
//                                 escape, "^?" for DEL
//   C1 controls (U+0080-U+009F),  "\u" and four upper-case hexadecimal digits:
//   bidirectional formatting      "\u202E" for RIGHT-TO-LEFT OVERRIDE, "\u2028" for the
//   (U+061C, U+200E, U+200F,      line separator
//   U+202A-U+202E, U+2066-U+2069),
//   line and paragraph separators
//   (U+2028, U+2029)
//   a byte that is not UTF-8      "\x" and two hexadecimal digits
//
// Everything else stands as it is.

#include <string>

namespace quorvane::engine {

// True when code point `c` is written visibly (the table above).
bool isShownEscaped(char32_t c);
// How code point `c` is written when isShownEscaped(c).
std::string escapedForm(char32_t c);
// `utf8` with every such character written visibly.
std::string printableText(const std::string& utf8);

} // namespace quorvane::engine
