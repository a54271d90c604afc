#pragma once
// The user's preferences, one field per key of the settings file, with the defaults
// a first run uses. The main window owns the one instance; the commands and the
// configuration dialog read and change it in memory, and the settings store loads
// and saves it.

#include <QString>

namespace quorvane {

struct TSettings {
    QString LastDirectory;
    int CompressionLevel = 6;
    bool ConfirmRemove = true;
    bool ConfirmExtract = true;
    bool ConfirmAdd = true;
    QString TempFolder;
    bool OnTop = false;
    bool UseTempFile = false;
    QString Password;
    bool CloseBrowser = false;
    int MouseAction = 0;
    bool ClearDisk = true;
    bool IncludeHidden = true;
    bool MoveFiles = false;
    bool StorePath = true;
    bool Recurse = false;
    QString StoredExt = QStringLiteral(".ZIP;.LZH;.ARC;.ARJ;.ZOO");
    int Overwrite = 2;
    QString DefaultExtractPath;
    bool ExtractPath = false;
    int ExtractMethod = 0;
    int ActiveColumn = 0;

    bool operator==(const TSettings&) const = default;
};

} // namespace quorvane
