// Loading and saving the user's preferences and the window's view state in the
// settings file, and the password in the Secret Service.

#include "MainFormFm.h"

#include "EngineSettings.h"
#include "EntryListModel.h"
#include "Funcs.h"
#include "IniFile.h"
#include "OverwriteSetting.h"
#include "StoredPassword.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace quorvane {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kColumns = QStringLiteral("Columns");
const QString kOpenedFiles = QStringLiteral("OpenedFiles");
const char* const kColumnKeys[lcColumnCount] = {"Name", "Date", "Time", "Size", "Packed", "Ratio", "Path"};
const int kColumnDefaults[lcColumnCount] = {90, 70, 70, 60, 60, 38, 90};

} // namespace

double TMainFormFm::ColumnScale(const QFontMetrics& font)
{
    // 8 points at 96 dpi: text 13 pixels high, digits 5 pixels wide.
    return qMax(1.0, qMax(font.height() / 13.0, font.horizontalAdvance(QStringLiteral("0123456789")) / 50.0));
}

void TMainFormFm::LoadSettings()
{
    TIniFile& ini = *m_ini;
    TSettings& s = Settings;
    auto text = [&](const char* key, const QString& def, int width) {
        return TextLeft(ini.ReadString(kSettings, QString::fromLatin1(key), def), width);
    };
    auto integer = [&](const char* key, int def) { return ini.ReadInteger(kSettings, QString::fromLatin1(key), def); };
    auto boolean = [&](const char* key, bool def) { return ini.ReadBool(kSettings, QString::fromLatin1(key), def); };
    const TSettings defaults;

    s.LastDirectory = text("LastDirectory", defaults.LastDirectory, 255);
    s.CompressionLevel = integer("CompressionLevel", defaults.CompressionLevel);
    s.ConfirmRemove = boolean("ConfirmRemove", defaults.ConfirmRemove);
    s.ConfirmExtract = boolean("ConfirmExtract", defaults.ConfirmExtract);
    s.ConfirmAdd = boolean("ConfirmAdd", defaults.ConfirmAdd);
    s.TempFolder = text("TempFolder", defaults.TempFolder, 255);
    if (s.TempFolder.isEmpty())
        s.TempFolder = WithoutTrailingSlash(QDir::tempPath());
    s.OnTop = boolean("OnTop", defaults.OnTop);
    s.UseTempFile = boolean("UseTempFile", defaults.UseTempFile);
    // A password left in the file by hand is still taken (the next save moves it);
    // otherwise the Secret Service's is read in the background.
    StoredPassword->load(text("Password", {}, 80));
    s.CloseBrowser = boolean("CloseBrowser", defaults.CloseBrowser);
    s.MouseAction = integer("MouseAction", defaults.MouseAction);
    s.ClearDisk = boolean("ClearDisk", defaults.ClearDisk);
    s.IncludeHidden = boolean("IncludeHidden", defaults.IncludeHidden);
    s.MoveFiles = boolean("MoveFiles", defaults.MoveFiles);
    s.StorePath = boolean("StorePath", defaults.StorePath);
    s.Recurse = boolean("Recurse", defaults.Recurse);
    s.StoredExt = text("StoredExt", defaults.StoredExt, 255);
    s.Overwrite = integer("Overwrite", defaults.Overwrite);
    if (s.Overwrite == -1)
        s.Overwrite = 2;
    ApplyOverwriteSetting(MainXz, s.Overwrite);
    s.DefaultExtractPath = text("DefaultExtractPath", defaults.DefaultExtractPath, 255);
    s.ExtractPath = boolean("ExtractPath", defaults.ExtractPath);
    s.ExtractMethod = integer("ExtractMethod", defaults.ExtractMethod);
    s.ActiveColumn = integer("ActiveColumn", defaults.ActiveColumn);
    CheckSortMenuItem();

    // The View handlers invert the check before applying it.
    MnDisplayButtons->setChecked(!boolean("Toolbar", true));
    MnDisplayButtonsClick();
    MnStatusbar->setChecked(!boolean("StatusBar", true));
    MnStatusbarClick();
    MnTextLabels->setChecked(boolean("TextLabels", true));   // applied when the window is shown

    // The default widths are for an 8-point font at 96 dpi: a first start scales them to
    // the desktop's font, so that a date or a size of a gigabyte is not cut off.
    // The designed Size and Packed widths cut off a size of a gigabyte even in the font they
    // were made for: those two are made wide enough for one.
    const double scale = ColumnScale(ListView->fontMetrics());
    const int gigabyte = ListView->fontMetrics().horizontalAdvance(NumberForm(1073741824)) + 14;
    for (int c = 0; c < lcColumnCount; ++c) {
        int width = int(kColumnDefaults[c] * scale + 0.5);
        if (c == lcSize || c == lcPacked)
            width = qMax(width, gigabyte);
        ListView->horizontalHeader()->resizeSection(c, ini.ReadInteger(kColumns, QString::fromLatin1(kColumnKeys[c]), width));
    }

    for (int n = 4; n >= 1; --n) {
        const QString path = TextLeft(ini.ReadString(kOpenedFiles, QStringLiteral("MRU%1").arg(n), {}), 255);
        if (!path.isEmpty())
            BuildRecentMenu(n, path);
    }

    if (s.OnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);

    ApplyEngineSettings(s, MainXz);
}

void TMainFormFm::SaveSettings(QObject* Sender)
{
    if (!SaveSettingsonExit1->isChecked() && Sender != SaveSettingsNow1)
        return;
    TIniFile& ini = *m_ini;
    const TSettings& s = Settings;
    auto text = [&](const char* key, const QString& value) { ini.WriteString(kSettings, QString::fromLatin1(key), value); };
    auto integer = [&](const char* key, int value) { ini.WriteInteger(kSettings, QString::fromLatin1(key), value); };
    auto boolean = [&](const char* key, bool value) { ini.WriteBool(kSettings, QString::fromLatin1(key), value); };
    try {
        integer("CompressionLevel", s.CompressionLevel);
        boolean("ConfirmRemove", s.ConfirmRemove);
        boolean("ConfirmExtract", s.ConfirmExtract);
        boolean("ConfirmAdd", s.ConfirmAdd);
        text("TempFolder", s.TempFolder);
        boolean("OnTop", s.OnTop);
        boolean("UseTempFile", s.UseTempFile);
        StoredPassword->save(ini);   // the key, and the Secret Service when the password changed
        boolean("CloseBrowser", s.CloseBrowser);
        integer("MouseAction", s.MouseAction);
        boolean("ClearDisk", s.ClearDisk);
        boolean("IncludeHidden", s.IncludeHidden);
        boolean("MoveFiles", s.MoveFiles);
        boolean("StorePath", s.StorePath);
        boolean("Recurse", s.Recurse);
        text("StoredExt", s.StoredExt);
        integer("Overwrite", s.Overwrite);
        text("DefaultExtractPath", s.DefaultExtractPath);
        boolean("ExtractPath", s.ExtractPath);
        if (!s.LastDirectory.isEmpty())
            text("LastDirectory", s.LastDirectory);
        integer("ExtractMethod", s.ExtractMethod);
        for (int c = 0; c < lcColumnCount; ++c)
            ini.WriteInteger(kColumns, QString::fromLatin1(kColumnKeys[c]), ListView->horizontalHeader()->sectionSize(c));
        integer("ActiveColumn", s.ActiveColumn);
        boolean("StatusBar", MnStatusbar->isChecked());
        boolean("TextLabels", MnTextLabels->isChecked());
        boolean("Toolbar", MnDisplayButtons->isChecked());
    } catch (const IniWriteError& e) {
        // The save stops at the key that could not be written.
        platform::Prompts::message(this, platform::BoxKind::Error, {}, QString::fromUtf8(e.what()),
                                   platform::BoxButtons::Ok);
    }
}

void TMainFormFm::SaveSettingsNow1Click()
{
    SaveSettings(SaveSettingsNow1);
}

} // namespace quorvane
