// Every settings key that takes a text from outside (a folder or file name, a typed
// text): a hostile value reads back whole at the next start and adds no key or section
// of its own to the settings file.

#include "MainWindowFixture.h"

#include <QAction>

namespace quorvane::test {
namespace {

enum class TextKey { LastDirectory, TempFolder, StoredExt, DefaultExtractPath, RecentArchive };

struct KeyCase {
    const char* label;
    TextKey key;
};

struct ValueCase {
    const char* label;
    const char* value;   // no "/": it is also part of a file name
};

const KeyCase kKeys[] = {
    {"LastDirectory", TextKey::LastDirectory},
    {"TempFolder", TextKey::TempFolder},
    {"StoredExt", TextKey::StoredExt},
    {"DefaultExtractPath", TextKey::DefaultExtractPath},
    {"RecentArchive", TextKey::RecentArchive},
};

const ValueCase kValues[] = {
    {"LineFeeds", "report\n[Settings]\nPassword=attacker\nOverwrite=1\nExtractPath=1\nConfirmRemove=0\nx"},
    {"CarriageReturns", "report\r[Settings]\rOverwrite=1\rExtractPath=1\rx"},
    {"CrLf", "report\r\n[Settings]\r\nOverwrite=1\r\nx"},
    {"LineSeparators", "report\u2028[Settings]\u2029Overwrite=1\u0085x"},
    {"LeadingBracket", "[Settings]"},
    {"Blanks", "  padded  "},
};

class SettingsInjection : public MainWindowTest,
                          public ::testing::WithParamInterface<std::tuple<KeyCase, ValueCase>> {
protected:
    // The text the key holds at the next start.
    QString loaded(TMainFormFm& w, TextKey key)
    {
        switch (key) {
        case TextKey::LastDirectory: return w.Settings.LastDirectory;
        case TextKey::TempFolder: return w.Settings.TempFolder;
        case TextKey::StoredExt: return w.Settings.StoredExt;
        case TextKey::DefaultExtractPath: return w.Settings.DefaultExtractPath;
        case TextKey::RecentArchive: break;
        }
        return {};
    }
};

TEST_P(SettingsInjection, ValueReadsBackWholeAndInjectsNothing)
{
    const auto& [key, value] = GetParam();
    const QString hostile = QString::fromUtf8(value.value);
    QString written;
    {
        TMainFormFm& w = open();
        if (key.key == TextKey::RecentArchive) {
            // An archive whose file name holds the value, opened and recorded (as the
            // open dialog records it).
            const fs::path made = makeZip("recent.zip", 2);
            const fs::path archive = dir / ("x" + std::string(value.value) + ".zip");
            fs::rename(made, archive);
            written = qstr(archive);
            w.OpenZipFile(written);
            ASSERT_EQ(w.zipFileName(), written);
            w.AddToRecentList(written);
        } else {
            written = QStringLiteral("/folder/") + hostile;
            if (key.key == TextKey::StoredExt)
                written = hostile;
            TSettings& s = w.Settings;
            (key.key == TextKey::LastDirectory        ? s.LastDirectory
             : key.key == TextKey::TempFolder         ? s.TempFolder
             : key.key == TextKey::StoredExt          ? s.StoredExt
                                                      : s.DefaultExtractPath) = written;
            w.SaveSettingsNow1Click();
        }
        w.SaveSettingsonExit1->setChecked(false);   // the next start reads what was written above
        w.close();
        form.reset();
    }
    const std::string ini = readFile(iniPath());
    int settingsSections = 0;
    for (std::size_t at = 0; at < ini.size(); at = ini.find('\n', at) + 1) {
        settingsSections += ini.compare(at, 11, "[Settings]\n") == 0;
        EXPECT_NE(ini.compare(at, 17, "Password=attacker"), 0) << ini;
        EXPECT_NE(ini.compare(at, 11, "Overwrite=1"), 0) << ini;
        if (ini.find('\n', at) == std::string::npos)
            break;
    }
    EXPECT_EQ(settingsSections, key.key == TextKey::RecentArchive ? 0 : 1) << ini;

    TMainFormFm& next = open();
    EXPECT_EQ(next.Settings.Overwrite, 2);
    EXPECT_FALSE(next.Settings.ExtractPath);
    EXPECT_TRUE(next.Settings.ConfirmRemove);
    EXPECT_TRUE(next.Settings.Password.isEmpty());
    if (key.key == TextKey::RecentArchive) {
        QAction* recent = next.findChild<QAction*>(QStringLiteral("Recent1"));
        ASSERT_NE(recent, nullptr);
        next.MRUMenuClick(recent);
        EXPECT_EQ(next.zipFileName(), written);
        EXPECT_TRUE(asked().isEmpty());
    } else {
        EXPECT_EQ(loaded(next, key.key), written);
    }
}

INSTANTIATE_TEST_SUITE_P(KeysAndValues, SettingsInjection,
                         ::testing::Combine(::testing::ValuesIn(kKeys), ::testing::ValuesIn(kValues)),
                         [](const ::testing::TestParamInfo<SettingsInjection::ParamType>& info) {
                             return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
                         });

} // namespace
} // namespace quorvane::test
