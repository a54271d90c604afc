#pragma once
// The engine's result and skip-reason messages in the user's language. The engine words
// them in English for the command line; the window shows them through these tables,
// whose English texts are the engine's own, word for word.

#include <QString>

namespace quorvane {

// The message of result `code` for an operation named by its lower-case verb ("adding",
// "extracting", ...); "" for a code reported silently. A verb missing from the table is
// shown as it is.
QString resultMessage(int code, const QString& verb);

// The text told after the name of a skipped file; "" for a reason the engine does not give.
QString skipReasonMessage(unsigned reason);

} // namespace quorvane
