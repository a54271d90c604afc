#pragma once
// The command texts of a program-manager conversation, built and read back:
//   [CreateGroup(NAME)]        then CR LF
//   [AddItem(CMDLINE,NAME)]    then CR LF
// A parameter stands bare, or in double quotes with a quote inside written twice. Bare
// parameters end at the next "," or ")", so a builder puts a parameter in quotes when it
// holds one of , ( ) " or a control character, or begins or ends with a blank: no name
// can split a parameter or end a command early. A command text is at most 255
// characters, CR LF included; a longer one is cut there (and then no longer reads as a
// command).

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane::platform {

struct ProgramManagerCommand {
    QString name;          // "CreateGroup", "AddItem", ...
    QStringList arguments; // unquoted
};

namespace progman {

constexpr int kCommandLimit = 255;   // characters of one command text, CR LF included
constexpr int kTextLimit = 255;      // characters of each path and name put into a command

// The parameter as a command carries it: bare when that reads back the same, else quoted.
QString argument(const QString& text);
// Always in quotes (a command line given as a quoted path).
QString quoted(const QString& text);

QString createGroup(const QString& groupName);
// commandLine is put in as it stands: pass argument(path) or quoted(path).
QString addItem(const QString& commandLine, const QString& itemName);

// Whether a text built above is whole: false when it was cut at kCommandLimit (it then
// no longer reads as a command, and the program manager refuses it).
bool whole(const QString& text);

// Reads one command text; nothing when it is not exactly one well-formed command
// (an optional CR LF may follow the closing "]").
std::optional<ProgramManagerCommand> parse(const QString& text);

} // namespace progman
} // namespace quorvane::platform
