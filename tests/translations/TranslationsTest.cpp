// The window in German and French: the translation follows the desktop's language (and
// stays English without one), menus and message boxes speak it, Qt's own buttons too,
// every menu and dialog page keeps its keyboard letters apart, and no text is cut short
// at the translations' lengths.

#include "MainWindowFixture.h"

#include "FrmAbout.h"
#include "FrmArchiveInfo.h"
#include "FrmBrowse.h"
#include "FrmConfiguration.h"
#include "FrmCreateGroup.h"
#include "HelpTopicTitles.h"
#include "OperationProgress.h"
#include "PasswordDialog.h"
#include "ResultTexts.h"
#include "SkippedFilesDialog.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>

namespace quorvane::test {
namespace {

using platform::Translations;

// The keyboard letter a text marks with "&" ("&&" is an ampersand); none when it marks none.
QChar mnemonic(const QString& text)
{
    // The bound leaves a character after i to look at, so a lone "&" at the end marks nothing and
    // an empty text is never indexed.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            // Steps over the second "&" of the pair, or it would be taken for a marker itself. In
            // "R&&&D" the first two are the ampersand and the third marks "d".
            ++i;
            continue;
        }
        // Lower case, since "&Datei" and "&drucken" answer to the same key.
        return text.at(i + 1).toLower();
    }
    // A null QChar, which sharedLetters() tests for and leaves out.
    return {};
}

// Lists read in a failure message.
std::string listed(const QStringList& texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// "&Datei" and "Archiv &schließen" hold "d" and "s": texts that share a letter.
QStringList sharedLetters(const QStringList& texts)
{
    // The map is ordered by letter, so a failure message lists clashes in the same order on each
    // run. "&Datei", "&Drucken" and "&Hilfe" give the single entry "&Datei / &Drucken".
    std::map<QChar, QStringList> byLetter;
    for (const QString& text : texts) {
        const QChar letter = mnemonic(text);
        if (!letter.isNull())
            byLetter[letter] << text;
    }
    QStringList shared;
    for (const auto& [letter, holders] : byLetter)
        if (holders.size() > 1)
            shared << holders.join(QStringLiteral(" / "));
    return shared;
}

// Separators and hidden actions are left out because they take no key while the menu is open.
// Submenus count by their own title here; their contents are a separate set of letters.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            texts << a->text();
    return texts;
}

// The texts with a keyboard letter that are shown at once under `root` (the pages of a
// tab widget other than the current one are hidden and do not count).
QStringList shownTexts(const QWidget* root)
{
    // Texts without a letter are collected too; sharedLetters() drops them. Line edits, combo
    // boxes and other kinds of widget add nothing.
    QStringList texts;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // Asks whether the widget is visible as far as its window is concerned, so a widget on a
        // hidden tab page is skipped even though nothing hid the widget itself.
        if (!w->isVisibleTo(root->window()))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            texts << group->title();
    }
    return texts;
}

// Every shown label, button and group box title that has less room than its text needs.
QStringList cutShort(const QWidget* root)
{
    // Compares the size the layout gave each widget with the size its text asks for, so the window
    // must have been through settle() first. Entries carry the text and the widget's class, to
    // find the place from a failure message.
    QStringList cut;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // QToolBarExtension is Qt's own "»" button at the end of a toolbar; it is not one of the
        // program's texts.
        if (!w->isVisibleTo(root->window()) || w->inherits("QToolBarExtension"))
            continue;
        QString text;
        bool fits = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            // A wrapped label can take any width and grows downwards, so its height at the present
            // width decides. An unwrapped one has a single width it needs: with a hint of 120, a
            // label 100 wide is cut.
            fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                     : label->width() >= label->sizeHint().width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            if (text.isEmpty())
                continue;
            fits = button->width() >= button->sizeHint().width();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            text = group->title();
            // The minimum size hint of a group box takes in the width of its title, while the
            // title alone has no size of its own to ask for.
            fits = group->width() >= group->minimumSizeHint().width();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            if (tabs->width() < tabs->sizeHint().width())   // the tabs would scroll or be shortened
                cut << QStringLiteral("tabs of %1").arg(tabs->parentWidget()->objectName());
            // Tab bars are reported above under their parent's object name, as they hold several
            // texts and not one, so the common check at the end is passed over.
            continue;
        } else {
            continue;
        }
        if (!fits)
            cut << QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(w->metaObject()->className()));
    }
    return cut;
}

// Shows the widget and lets the waiting events run, so that layouts have given the children their
// real sizes. Measured before that, widths and heights would say nothing about the texts.
void settle(QWidget& w)
{
    w.show();
    QApplication::processEvents();
}

class TranslationTest : public MainWindowTest {
protected:
    // Runs even when an ASSERT ended the test early, so an installed language does not carry over
    // into the next test, which may expect English.
    void TearDown() override
    {
        Translations::remove();
        MainWindowTest::TearDown();
    }
};

TEST_F(TranslationTest, GermanFollowsTheDesktopLanguageInMenusBoxesAndQtsButtons)
{
    // Kept so that the variable can be put back right after the install. A null value means it was
    // not set at all, which is different from set but empty, hence the two ways of restoring it
    // below.
    const QByteArray saved = qgetenv("LANGUAGE");
    // A list in order of preference, parted by colons; "de_DE" has to be reduced to "de" and win
    // over the French that follows it.
    qputenv("LANGUAGE", "de_DE:fr");
    const QString language = Translations::install();
    if (saved.isNull())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", saved);
    // Checked after the variable is restored, because a failing ASSERT leaves the test at once and
    // would keep the changed value for later tests.
    ASSERT_EQ(language, QStringLiteral("de"));

    // Opened after the install, so that the window's texts are looked up with German already in
    // place.
    TMainFormFm& w = open();
    EXPECT_EQ(w.FileMn->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(w.EditMn->title(), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(w.View1->title(), QStringLiteral("&Ansicht"));
    EXPECT_EQ(w.OptionsMn->title(), QStringLiteral("&Optionen"));
    EXPECT_EQ(w.HelpMn->title(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(w.FileNewMn->text(), QStringLiteral("&Neues Archiv..."));
    EXPECT_EQ(w.FileNewMn->statusTip(), QStringLiteral("Eine neue Archivdatei erstellen."));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Unbenannt – Quorvane für Windows 95"));
    EXPECT_EQ(w.ListModel->headerData(lcSize, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Größe"));
    EXPECT_EQ(w.SummaryText(), QStringLiteral("0 Einträge, 0 Bytes, 0 Bytes."));

    // A question through the prompt seam, with the box's own title in German.
    answers.push_back(platform::Answer::Cancel);
    w.AbortSB1Click();
    // last() on an empty list is undefined, so a missing question has to stop the test here.
    ASSERT_FALSE(asked().isEmpty());
    EXPECT_EQ(asked().last().title, QStringLiteral("Warnung"));
    EXPECT_EQ(asked().last().text, QStringLiteral("Soll der laufende Vorgang wirklich abgebrochen werden?"));
    EXPECT_EQ(TOperationAnswers::forAllText(), QStringLiteral("Für die übrigen Dateien genauso verfahren"));

    // The boxes' standard buttons, as the prompts make them, come from Qt's translations.
    QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // These texts are not in the program's own translation; they show that the install brings in
    // Qt's as well.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// The same message is asked for with different counts, since each language has its own rule for
// which form a number takes. German uses the singular for 1 alone; French uses it for 0 too.
TEST_F(TranslationTest, NumbersTakeTheLanguagesPluralForms)
{
    ASSERT_EQ(Translations::install({QStringLiteral("de")}), QStringLiteral("de"));
    EXPECT_EQ(TOperationProgress::files(1), QStringLiteral("1 Datei"));
    EXPECT_EQ(TOperationProgress::files(1234), QStringLiteral("1,234 Dateien"));   // the pinned locale's digits
    // The label counts the names handed over, so one name must give "Warnung" and three
    // "Warnungen".
    TSkippedFilesDialog one({QStringLiteral("a")});
    EXPECT_EQ(one.Label1->text(), QStringLiteral("1 weitere Warnung dieses Vorgangs:"));
    TSkippedFilesDialog three({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(three.Label1->text(), QStringLiteral("3 weitere Warnungen dieses Vorgangs:"));

    // A second install in the same test has to replace the first: the texts below must be French
    // with no German left over.
    ASSERT_EQ(Translations::install({QStringLiteral("fr")}), QStringLiteral("fr"));
    EXPECT_EQ(TOperationProgress::files(0), QStringLiteral("0 fichier"));   // French counts 0 as one
    EXPECT_EQ(TOperationProgress::files(2), QStringLiteral("2 fichiers"));
}

// Messages picked by a result code, and help titles looked up by their English text, come out in
// the installed language. The operation is passed in as an English word such as "extracting" and
// must appear translated inside the sentence.
TEST_F(TranslationTest, EngineMessagesAndHelpTitlesAreTranslatedAtTheWindow)
{
    ASSERT_EQ(Translations::install({QStringLiteral("fr")}), QStringLiteral("fr"));
    EXPECT_EQ(resultMessage(40, QStringLiteral("extracting")),
              QStringLiteral("Certains fichiers ont été ignorés lors de l'extraction."));
    EXPECT_EQ(resultMessage(190, QStringLiteral("testing")),
              QStringLiteral("L'opération a été interrompue lors du test."));
    EXPECT_EQ(skipReasonMessage(0), QStringLiteral("fichier introuvable."));
    EXPECT_EQ(helpTopicTitle(QStringLiteral("Quick Start Tutorial")), QStringLiteral("Didacticiel de prise en main"));
    EXPECT_EQ(resultMessage(0, QStringLiteral("adding")), QString());   // silent codes stay silent
}

struct FallbackCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold letters,
    // digits or underscores.
    const char* name;
    QStringList languages;
    const char* expected;   // "" for English
};

// Takes the parameter from WithParamInterface, because TestWithParam would bring in a second
// testing::Test beside the one TranslationTest already has.
class FallbackTest : public TranslationTest, public ::testing::WithParamInterface<FallbackCase> {};

// The list is walked in order. For "it-IT", "fr" Italian has no translation, so French is
// installed and the menu reads "&Fichier". For "en-GB", "de" English comes first and ends the
// search, so the result is empty and the menu stays "&File".
TEST_P(FallbackTest, FirstLanguageWithATranslationUnlessEnglishComesFirst)
{
    const FallbackCase& c = GetParam();
    EXPECT_EQ(Translations::install(c.languages), QString::fromLatin1(c.expected));
    TMainFormFm& w = open();
    // Checks the window as well as the returned code, so a language that is reported but not
    // applied would fail.
    const QString file = QString::fromLatin1(c.expected) == QLatin1String("de")   ? QStringLiteral("&Datei")
                         : QString::fromLatin1(c.expected) == QLatin1String("fr") ? QStringLiteral("&Fichier")
                                                                                 : QStringLiteral("&File");
    EXPECT_EQ(w.FileMn->title(), file);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FallbackTest,
    ::testing::Values(FallbackCase{"AustrianGerman", {QStringLiteral("de-AT")}, "de"},
                      FallbackCase{"CanadianFrench", {QStringLiteral("fr-CA"), QStringLiteral("en-CA")}, "fr"},
                      FallbackCase{"ItalianHasNoneThenFrench", {QStringLiteral("it-IT"), QStringLiteral("fr")}, "fr"},
                      FallbackCase{"EnglishBeforeGerman", {QStringLiteral("en-GB"), QStringLiteral("de")}, ""},
                      FallbackCase{"OnlyItalian", {QStringLiteral("it")}, ""},
                      FallbackCase{"CLocale", {QStringLiteral("C")}, ""}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// ---- Each language: keyboard letters and room for the texts ----

class LanguageTest : public TranslationTest, public ::testing::WithParamInterface<const char*> {
protected:
    // English is not passed to install(), which answers an empty string for it and would fail the
    // comparison. A failed ASSERT in SetUp keeps GoogleTest from running the test's body.
    void SetUp() override
    {
        TranslationTest::SetUp();
        const QString language = QString::fromLatin1(GetParam());
        if (language != QLatin1String("en")) {
            ASSERT_EQ(Translations::install({language}), language);
        }
    }

    // Each dialog of the program, made as the window makes it.
    std::vector<std::pair<QString, std::unique_ptr<QDialog>>> dialogs(TMainFormFm& w)
    {
        // The dialogs have the window as parent but are owned by this list, so the list must go
        // before the window does. Callers loop over the returned temporary, which ends with the
        // loop.
        std::vector<std::pair<QString, std::unique_ptr<QDialog>>> list;
        list.emplace_back(QStringLiteral("configuration"),
                          std::make_unique<TFrmConfiguration>(w.Settings, w.MainXz, &w, false, &w));
        list.emplace_back(QStringLiteral("about"), std::make_unique<TFrmAbout>(&w));
        list.emplace_back(QStringLiteral("password"),
                          std::make_unique<TPasswordDialog>(QStringLiteral("docs/report.txt"), true, &w));
        list.emplace_back(QStringLiteral("warnings"),
                          std::make_unique<TSkippedFilesDialog>(QStringList{QStringLiteral("x"), QStringLiteral("y")},
                                                                &w));
        TCreateGroupHost group;
        group.MainXz = &w.MainXz;
        group.Settings = &w.Settings;
        list.emplace_back(QStringLiteral("group"), std::make_unique<TFrmCreateGroup>(group, &w));
        auto info = std::make_unique<TFrmArchiveInfo>(w.MainXz, TListedTotals{3, 300, 100}, false, &w);
        // Set before settle() shows the dialog, which is why this one is built apart and then
        // moved into the list.
        info->Tag = TFrmArchiveInfo::InformationMode;
        list.emplace_back(QStringLiteral("information"), std::move(info));
        return list;
    }

    // The configuration dialog's pages one after the other, any other dialog as it is.
    static void forEachPage(QDialog& dialog, const std::function<void(const QString& page)>& check)
    {
        // A dialog without tabs is checked once, with an empty page name.
        auto* tabs = dialog.findChild<QTabWidget*>();
        if (!tabs) {
            check({});
            return;
        }
        for (int i = 0; i < tabs->count(); ++i) {
            // A page must be the current one to be checked, since shownTexts() and cutShort() skip
            // hidden widgets. The events run before the check so that the new page has been laid
            // out.
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check(tabs->tabText(i));
        }
    }
};

using LettersTest = LanguageTest;

// LettersTest is another name for LanguageTest, yet GoogleTest registers suites by the name
// written here. That gives this test its own list of languages at the end, without English.
// Letters must differ within the menu bar, within one menu and within one dialog page; the same
// letter in two menus is no clash.
TEST_P(LettersTest, EveryMenuAndDialogPageKeepsItsKeyboardLettersApart)
{
    TMainFormFm& w = open();
    QStringList titles;
    for (const QAction* a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(listed(sharedLetters(titles)), "") << "menu bar";
    QList<QMenu*> menus = {w.PopupMenu1};
    for (const QAction* a : w.menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    // Goes by index and asks for the size each time, because submenus are added to the list while
    // it is walked; iterators would not survive that. The contains() test keeps a menu reached by
    // two ways from being checked twice.
    for (int i = 0; i < menus.size(); ++i) {
        for (const QAction* a : menus.at(i)->actions())
            if (a->menu() && !menus.contains(a->menu()))
                menus << a->menu();
        EXPECT_EQ(listed(sharedLetters(actionTexts(menus.at(i)))), "") << menus.at(i)->title().toStdString();
    }
    for (auto& [name, dialog] : dialogs(w)) {
        settle(*dialog);
        // The names are captured by initialisers because C++17 does not let a lambda capture
        // structured bindings directly.
        forEachPage(*dialog, [&, &name = name, &dialog = dialog](const QString& page) {
            EXPECT_EQ(listed(sharedLetters(shownTexts(dialog.get()))), "")
                << name.toStdString() << " " << page.toStdString();
        });
    }
}

// Measures the main window first, then each page of each dialog, with the language set in SetUp().
// The headings and toolbar buttons have checks of their own, as cutShort() does not look at header
// sections.
TEST_P(LanguageTest, NoTextIsCutShort)
{
    TMainFormFm& w = open();
    settle(w);
    EXPECT_LE(w.menuBar()->sizeHint().width(), w.menuBar()->width());   // no menu pushed into "»"
    EXPECT_EQ(listed(cutShort(&w)), "");
    // A heading fits its column, or needs no more room than the English one, whose
    // columns' widths are the program's own.
    const QHeaderView* header = w.ListView->horizontalHeader();
    // Taken from the header's own font, so both headings are measured as they are drawn.
    const QFontMetrics metrics(header->font());
    // In the order of the model's columns, with one entry for each column before lcPath; a new
    // column there needs its English heading here.
    const char* const english[] = {"Name", "Date", "Time", "Size", "Packed", "Ratio"};
    for (int c = 0; c < lcPath; ++c) {   // Path takes the width left over
        const QString heading = w.ListModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Say a column is 40 wide and its hint asks for 52: the first half fails, and the heading
        // passes only if its text is no wider than the English one. The hint includes margins, the
        // text widths do not.
        EXPECT_TRUE(header->sectionSize(c) >= header->sectionSizeHint(c) ||
                    metrics.horizontalAdvance(heading) <= metrics.horizontalAdvance(QString::fromLatin1(english[c])))
            << heading.toStdString();
    }
    // With the captions off, the buttons would be measured without their texts and the check below
    // would prove nothing.
    ASSERT_TRUE(w.MnTextLabels->isChecked());   // the toolbar shows its captions
    for (const QToolButton* b : w.ToolBar->findChildren<QToolButton*>()) {
        // Buttons not on show may never have been given a size by the layout.
        if (!b->isVisible())
            continue;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    for (auto& [name, dialog] : dialogs(w)) {
        settle(*dialog);
        // The page is checked inside the callback, while it is still the current one; the next
        // step switches away from it.
        forEachPage(*dialog, [&, &name = name, &dialog = dialog](const QString& page) {
            EXPECT_EQ(listed(cutShort(dialog.get())), "") << name.toStdString() << " " << page.toStdString();
        });
    }
}

// Shared by both instantiations, so a test ends in its language, as in
// "Languages/LanguageTest.NoTextIsCutShort/de".
const auto languageName = [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); };
// English is the baseline of room; its keyboard letters are the program's own texts.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::Values("en", "de", "fr"), languageName);
INSTANTIATE_TEST_SUITE_P(Translations, LettersTest, ::testing::Values("de", "fr"), languageName);

} // namespace
} // namespace quorvane::test
