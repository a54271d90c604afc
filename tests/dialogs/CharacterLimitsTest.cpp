// Text limits count characters, not UTF-16 units (an emoji is one character), and a text
// the user did not edit is never changed: a stored password of 50 emoji stays whole on a
// plain OK, and an unchanged comment of 200 emoji is not written again.

#include "DialogParts.h"
#include "FrmArchiveInfo.h"
#include "FrmConfiguration.h"
#include "PasswordDialog.h"
#include "Prompts.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace quorvane {
namespace {

using namespace quorvane::test;

QString emoji(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUcs4(U"\U0001F600");
    return text;
}

int characters(const QString& text)
{
    return int(text.toUcs4().size());
}

// ---- The limit on each edit ----

struct LimitCase {
    const char* label;
    int limit;
    std::function<QLineEdit*()> make;   // the edit as its dialog sets it up
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.label;
}

TSettings g_settings;
engine::TZipEngine g_engine;

const LimitCase kEdits[] = {
    {"LimitCharacters", 10,
     [] {
         auto* e = new QLineEdit;
         LimitCharacters(e, 10);
         return e;
     }},
    {"ConfigurationPassword", 80,
     [] { return (new TFrmConfiguration(g_settings, g_engine, nullptr, true))->EdPassword; }},
    {"ConfigurationStoredExtensions", 255,
     [] { return (new TFrmConfiguration(g_settings, g_engine, nullptr, true))->EdStoredExt; }},
    {"PasswordBox", 80, [] { return (new TPasswordDialog(QStringLiteral("a.txt"), false))->EdPassword; }},
};

class CharacterLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CharacterLimit, CountsCharactersWhateverTheirUtf16Length)
{
    const LimitCase& c = GetParam();
    QLineEdit* edit = c.make();
    QWidget* top = edit->window();
    struct Text {
        QString set;
        int kept;   // characters kept
    };
    for (const Text& t : {Text{emoji(c.limit), c.limit}, Text{emoji(c.limit + 5), c.limit},
                          Text{QString(c.limit + 1, QLatin1Char('x')), c.limit},
                          Text{QStringLiteral("ab") + emoji(c.limit), c.limit}}) {
        edit->setText(t.set);
        EXPECT_EQ(characters(edit->text()), t.kept);
        EXPECT_EQ(edit->text(), t.set.left(edit->text().size())) << "cut between characters, never inside one";
    }
    // Typed one after another, the limit stops the keys, emoji or not.
    edit->clear();
    for (int i = 0; i < c.limit + 3; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, emoji(1));
        QApplication::sendEvent(edit, &key);
    }
    EXPECT_EQ(characters(edit->text()), c.limit);
    // Pasted, a longer text is cut to the limit.
    edit->clear();
    QApplication::clipboard()->setText(emoji(c.limit * 2));
    edit->paste();
    EXPECT_EQ(characters(edit->text()), c.limit);
    delete top;
}

INSTANTIATE_TEST_SUITE_P(Edits, CharacterLimit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.label); });

// ---- A text the user did not edit stays as it was ----

TEST(UneditedTexts, AStoredPasswordOfFiftyEmojiSurvivesAPlainOk)
{
    TSettings settings;
    settings.Password = emoji(50);   // 100 UTF-16 units
    engine::TZipEngine zip;
    TFrmConfiguration dialog(settings, zip, nullptr, true);
    dialog.Button2->click();
    EXPECT_EQ(settings.Password, emoji(50));
    EXPECT_EQ(zip.Password, emoji(50).toStdString());
}

TEST(UneditedTexts, AnUnchangedCommentOfTwoHundredEmojiIsNotWrittenAgain)
{
    platform::Prompts::setScript([](const platform::PromptRequest&) { return platform::PromptReply{}; });
    TempDir dir;
    const fs::path zip = dir / "emoji.zip";
    const std::string comment = emoji(200).toStdString();
    engine::TZipEngine e;
    e.ZipFileName = zip.string();
    writeFile(dir / "a.txt", "a");
    e.FilesToProcess = {(dir / "a.txt").string()};
    ASSERT_EQ(e.Add(0), 0);
    e.SetArchiveComment(comment);
    ASSERT_EQ(e.GetArchiveComment(), comment);
    const std::string before = readFile(zip);

    TFrmArchiveInfo info(e, {1, 1, 1}, false);
    info.Tag = TFrmArchiveInfo::CommentMode;
    info.show();
    EXPECT_EQ(characters(info.EdComment->text()), 200);
    info.Button1->click();
    EXPECT_EQ(readFile(zip), before);
    EXPECT_EQ(e.GetArchiveComment(), comment);
    platform::Prompts::setScript(nullptr);
}

} // namespace
} // namespace quorvane
