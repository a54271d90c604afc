#pragma once
// Writing values of freedesktop desktop entries (.desktop and .directory files) so that
// a reader gets back exactly the text that was written: the key-file escapes of string
// values, and the quoting of Exec arguments.

#include <QString>
#include <QStringList>

namespace quorvane::platform::desktop_entry {

// A string value as a key file stores it: "\" as "\\", newline, tab and carriage return
// as "\n", "\t", "\r", and a leading blank as "\s".
QString escapeValue(const QString& text);

// One Exec argument, always in double quotes: inside them "\"", "`", "$" and "\" get a
// backslash, and "%" is doubled so that it is not taken for a field code. The result is
// still to be passed through escapeValue as part of the whole Exec value.
QString quoteExecArgument(const QString& argument);

// The Exec value (before escapeValue) that runs program with arguments, each quoted.
QString execLine(const QString& program, const QStringList& arguments);

// Whether a text can stand in a value at all: control characters other than newline,
// tab and carriage return have no escape and are refused by desktop-file readers.
bool representable(const QString& text);

} // namespace quorvane::platform::desktop_entry
