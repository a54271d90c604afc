#pragma once
// A profile (INI) file with the classic profile semantics: sections and keys are
// matched without regard to case; writing a key changes that key only and keeps
// every other line (other keys, sections, comments, lines it does not understand)
// byte for byte; the file and the section are created on the first write. Each write
// replaces the file atomically (temporary file + rename), so a crash never leaves a
// half-written file. Nothing is cached: every call reads the file afresh, so writers
// that share the file never overwrite each other's keys.
//
// A value never breaks its line: one that holds a control character or a line break,
// begins with "[" or a blank, ends with a blank, or stands in quotes itself, is written
// in quotes with backslash escapes ("\n", "\r", "\\", "\xHH", "\uHHHH") and read back
// as it was; any other value is written as it is. A file the first write creates is
// readable by its owner only.
//
// A bare file name (no "/") lives in $XDG_CONFIG_HOME/quorvane/ (default
// ~/.config/quorvane/); a path is used as given.

#include <QString>

#include <stdexcept>

namespace quorvane {

// Raised when a write fails; what() is "Unable to write to <file name>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);
};

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }   // as given
    const QString& path() const { return m_path; }           // where it lives

    // The value of the key (at most 1023 characters), or def when the key is missing.
    // A key present with an empty value gives the empty text.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "$", "0x" or "0X", in the signed 32-bit range;
    // def for a missing key or any other text.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer by the rules above; true when it is not 0.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Write one key; throw IniWriteError when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // The folder where bare names live.
    static QString configFolder();

private:
    QString m_fileName;
    QString m_path;
};

} // namespace quorvane
