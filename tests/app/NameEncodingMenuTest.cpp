// View > Name Encoding: the guess in the Automatic item, a code page chosen for one
// archive reading its list again and kept for it (not for others) while the program runs,
// and the chosen names used by Extract.

#include "ArchiveCommandsFixture.h"

#include "NameEncodingMenu.h"
#include "NameOnlyZip.h"

#include <QAction>
#include <QMenu>

namespace quorvane::test {
namespace {

class NameEncodingMenu : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // The names are given as raw bytes. The fields readable and asCp866 hold the same two
        // names as the list shows them under Windows-1251 and under CP866.
        writeFile(cyrillic, nameOnlyZip({{"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/\xce\xf2\xf7\xb8\xf2 \xe7\xe0 \xec\xe0\xe9.txt"},
                                    {"\xd4\xee\xf2\xee\xe3\xf0\xe0\xf4\xe8\xe8/\xee\xf2\xef\xf3\xf1\xea.jpg"}}));
        writeFile(plain, nameOnlyZip({{"readme.txt"}}));
        window().Settings.ActiveColumn = lcPath;
    }
    TNameEncodingMenu& menu() { return *window().NameEncodings; }
    // Finds an item by the encoding in its data and not by its text, because the text of the
    // Automatic item changes with the guess. When there is none, the failure is recorded and the
    // Automatic item returned, so that callers can use the pointer unchecked.
    QAction* item(const QString& encoding)
    {
        for (QAction* a : menu().NameEncoding1->actions())
            if (a->isCheckable() && a->data().toString() == encoding)
                return a;
        ADD_FAILURE() << "no item for " << encoding.toStdString();
        return menu().NameEncodingAutomatic;
    }
    // An empty result means Automatic, whose data is empty; "(none)" keeps the case of no checked
    // item apart from it.
    QString checked()
    {
        for (QAction* a : menu().NameEncoding1->actions())
            if (a->isChecked())
                return a->data().toString();
        return QStringLiteral("(none)");
    }
    const fs::path cyrillic = dir / "work" / "cyrillic.zip";
    const fs::path plain = dir / "work" / "plain.zip";
    const QStringList readable = {"Документы/Отчёт за май.txt", "Фотографии/отпуск.jpg"};
    const QStringList asCp866 = {"─юъєьхэЄ√/╬Єў╕Є чр ьрщ.txt", "╘юЄюуЁрЇшш/юЄяєёъ.jpg"};
};

TEST_F(NameEncodingMenu, IsInTheViewMenuWithTheUsualCodePages)
{
    auto& w = window();
    EXPECT_TRUE(w.View1->actions().contains(menu().NameEncoding1->menuAction()));
    for (const char* page : {"CP437", "CP850", "CP852", "CP866", "CP737", "Windows-1250", "Windows-1251",
                             "Windows-1252", "Windows-1253", "ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "Shift-JIS", "GB18030", "Big5", "EUC-KR"})
        EXPECT_EQ(item(QString::fromLatin1(page))->text(), QString::fromLatin1(page));
    EXPECT_EQ(checked(), QString());
    EXPECT_EQ(menu().NameEncoding1->menuAction()->property(TMainFormFm::HelpContextProperty).toInt(), 1051);
}

TEST_F(NameEncodingMenu, AutomaticShowsTheGuessAndAChoiceReadsTheListAgain)
{
    open(cyrillic);
    EXPECT_EQ(rowPaths(), readable);
    EXPECT_EQ(menu().NameEncodingAutomatic->text(), QStringLiteral("&Automatic (Windows-1251)"));
    // The archive is not opened again by the test: triggering the item alone has to refresh the
    // rows. The guess stays in the Automatic item's text while another page is chosen.
    item(QStringLiteral("CP866"))->trigger();
    EXPECT_EQ(rowPaths(), asCp866);
    EXPECT_EQ(checked(), QStringLiteral("CP866"));
    EXPECT_EQ(menu().NameEncodingAutomatic->text(), QStringLiteral("&Automatic (Windows-1251)"));
    menu().NameEncodingAutomatic->trigger();
    EXPECT_EQ(rowPaths(), readable);
    EXPECT_EQ(checked(), QString());
}

TEST_F(NameEncodingMenu, AChoiceIsKeptForItsArchiveOnly)
{
    open(cyrillic);
    item(QStringLiteral("CP866"))->trigger();
    // Opening another archive goes back to Automatic. The name in this one leads to no guess, so
    // the item's text has no code page in brackets.
    open(plain);
    EXPECT_EQ(checked(), QString());
    EXPECT_EQ(menu().NameEncodingAutomatic->text(), QStringLiteral("&Automatic"));
    EXPECT_EQ(rowPaths(), QStringList{"readme.txt"});
    // Coming back to the first archive restores the choice by itself, for the check mark and the
    // rows alike.
    open(cyrillic);
    EXPECT_EQ(checked(), QStringLiteral("CP866"));
    EXPECT_EQ(rowPaths(), asCp866);
}

TEST_F(NameEncodingMenu, ExtractWritesTheNamesTheListShows)
{
    open(cyrillic);
    item(QStringLiteral("CP866"))->trigger();
    auto& w = window();
    w.Settings.ExtractPath = true;
    // The row is selected by its CP866 name, and with ExtractPath set the folder part of that name
    // is created too.
    selectPaths({asCp866[1]});
    w.ExtractFiles(qs(dir / "out"));
    EXPECT_TRUE(fs::exists(dir / "out" / asCp866[1].toStdString()));
    // The folder of the other entry, which was not selected, must not appear.
    EXPECT_FALSE(fs::exists(dir / "out" / "─юъєьхэЄ√"));
}

} // namespace
} // namespace quorvane::test
