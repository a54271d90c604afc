/*
 * Copies the preferences onto the engine's properties, turning Qt strings into std::string on the
 * way.
 */
#include "EngineSettings.h"

#include "Funcs.h"
#include "ZipEngine.h"

namespace quorvane {

void ApplyEngineSettings(TSettings& s, engine::TZipEngine& e)
{
    e.Compression = s.CompressionLevel;
    e.ClearDisks = s.ClearDisk;
    e.UseTempFile = s.UseTempFile;
    // Trimmed in the settings first, so settings and engine hold the same folder text.
    s.TempFolder = WithoutTrailingSlash(s.TempFolder);
    e.TempPath = s.TempFolder.toStdString();
    e.StoredExtensions = s.StoredExt.toStdString();
    e.Recurse = s.Recurse;
    e.MoveFiles = s.MoveFiles;
    e.IncludeHiddenFiles = s.IncludeHidden;
    e.Password = s.Password.toStdString();
}

} // namespace quorvane
