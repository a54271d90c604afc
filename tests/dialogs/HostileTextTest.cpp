// Names, paths and comments from archives and the file system, in every place a window
// shows them: shown as they are, never read as markup, and never making the window read
// a file (an image's source), whatever they look like.

#include "BrowseRows.h"
#include "FrmAbout.h"
#include "FrmArchiveInfo.h"
#include "FrmBrowse.h"
#include "HelpWindow.h"
#include "MainFormFm.h"
#include "PasswordDialog.h"
#include "Prompts.h"
#include "SecretStore.h"
#include "ZipEngine.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace quorvane::test {
namespace {

// Each place test puts one text into a real window and hands what the widget holds, with its text
// format, to expectShownAsItIs(). That works out what a reader would see, looks for the text in it
// unchanged, and checks that no resource was requested. The fixture collects such requests through
// a default resource provider, which is global and so has to be removed after each test. Texts
// used as file names go through asFileName() first, and the expected text must then be changed the
// same way.
struct HostileText {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    const char* text;
};

const HostileText kTexts[] = {
    {"Image", "<img src=\"/nonexistent/quorvane-probe.png\">"},
    {"BoldName", "<b>invoice.zip"},
    {"Link", "<a href=\"file:///etc/passwd\">click</a>"},
    {"StyleSheet", "<style>body { font-size: 99px }</style>big"},
    {"Table", "<table><tr><td>cell</td></tr></table>"},
    {"Entities", "&lt;b&gt; &amp; &#60;img&#62;"},
    {"HtmlComment", "<!-- hidden -->shown"},
    {"QtTag", "<qt>rich"},
};

// One text as a window shows it: a label's text in the label's format, or a tooltip
// (which Qt reads as markup whenever the text looks like it).
struct Shown {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QString expected;   // what the user must see in it
    const char* where = "";
};

// Text and format are read at once, so the widget may be gone by the time the result is checked,
// as the message box is.
Shown ofLabel(const QLabel* label, const QString& expected, const char* where)
{
    return {label->text(), label->textFormat(), expected, where};
}

Shown ofTooltip(const QString& tip, const QString& expected, const char* where)
{
    return {tip, Qt::AutoText, expected, where};
}

// What the user reads of it; a text read as markup is laid out as Qt would lay it out.
QString visibleText(const Shown& s)
{
    // AutoText counts as markup only if Qt's own guess says so. BoldName in a PlainText label
    // comes back whole; read as markup it comes back as invoice.zip without its tag, and the
    // comparison fails.
    const bool markup = s.format == Qt::RichText || (s.format == Qt::AutoText && Qt::mightBeRichText(s.text));
    if (!markup)
        return s.text;
    QTextDocument doc;
    doc.setHtml(s.text);
    doc.size();   // the layout asks for the images
    QString plain = doc.toPlainText();
    // A no-break space looks like a plain one to the reader, and the expected texts hold plain
    // ones.
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain;
}

// A file name made of the text: "/" cannot stand in one.
QString asFileName(const QString& text)
{
    // Only the slash is replaced, so the name keeps its angle brackets and ampersands:
    // /nonexistent/quorvane-probe.png inside the Image text becomes
    // _nonexistent_quorvane-probe.png. The argument itself is left unchanged.
    return QString(text).replace(QLatin1Char('/'), QLatin1Char('_'));
}

class HostileTextPlaces : public ::testing::TestWithParam<HostileText> {
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-test-bus");
        platform::SecretStore::clearMemory();
        platform::Prompts::clearAsked();
        // An empty reply answers each prompt at once, so no test stops at a box that nobody can
        // close.
        platform::Prompts::setScript([](const platform::PromptRequest&) { return platform::PromptReply{}; });
        // Every resource any text document asks for (an image's source) is noted here
        // instead of being read.
        QTextDocument::setDefaultResourceProvider([this](const QUrl& url) {
            asked << url.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The provider captures this fixture. If it stayed set, a text document in a later test
        // would write to an object that no longer exists.
        QTextDocument::setDefaultResourceProvider({});
        platform::Prompts::setScript(nullptr);
        platform::Prompts::clearAsked();
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedBus);
    }

    QString hostile() const { return QString::fromUtf8(GetParam().text); }

    void expectShownAsItIs(const std::vector<Shown>& shown)
    {
        for (const Shown& s : shown) {
            // Building a label and grabbing it makes Qt lay out and paint the text at once,
            // including any request for an image. Labels with a fixed format were already painted
            // when the test grabbed their window.
            if (s.format == Qt::AutoText) {   // as a tooltip would show it
                QLabel tip;
                tip.setText(s.text);
                tip.adjustSize();
                tip.grab();
            }
            // The text need only be contained, because most places put words of their own around
            // it.
            EXPECT_TRUE(visibleText(s).contains(s.expected))
                << s.where << " shows \"" << visibleText(s).toStdString() << "\" for \"" << s.expected.toStdString()
                << "\"";
        }
        // Checked last, after the painting and the layouts in visibleText() have had their chance
        // to ask for something.
        EXPECT_TRUE(asked.isEmpty()) << "resources asked for: " << asked.join(QStringLiteral(", ")).toStdString();
    }

    TempDir dir;
    QStringList asked;

private:
    QByteArray m_savedConfig;
    QByteArray m_savedBus;
};

TEST_P(HostileTextPlaces, MessageBox)
{
    platform::Prompts::setScript(nullptr);   // the real box
    Shown shown;
    // message() does not return until its box is closed, so the inspection is queued beforehand
    // and runs inside the box's event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            // This is the object name that Qt itself gives to the label holding a message box's
            // text.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shown = ofLabel(label, hostile(), "message box");
            box->grab();
            // Closes the box; without it message() would never return and the test would hang.
            box->done(0);
        }
    });
    platform::Prompts::message(nullptr, platform::BoxKind::Warning, {},
                               QStringLiteral("Skipping \"") + hostile() + QStringLiteral("\", unknown compression."),
                               platform::BoxButtons::Ok);
    // Still empty if the timer found no visible box, so the test cannot pass without having looked
    // at one.
    ASSERT_FALSE(shown.text.isEmpty());
    expectShownAsItIs({shown});
}

TEST_P(HostileTextPlaces, MainWindowStatusBar)
{
    TMainFormFm w;
    engine::TZipFileStats stats;
    stats.FileName = hostile().toStdString();
    // The event handler is called directly with a file name, and PaintProgress() then brings the
    // panel up to date, so no archive is needed.
    w.MainXzExtracting(w.MainXz, stats);
    w.PaintProgress();
    const auto* panel = w.findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(panel, nullptr);
    w.grab();
    expectShownAsItIs({ofLabel(panel, hostile(), "status bar")});
}

TEST_P(HostileTextPlaces, BrowserRowTooltip)
{
    TBrowseRows rows;
    // Path and comment are both hostile and end up in the same tooltip, so each is looked for
    // separately. The path holds the altered file name, the comment the text as it is.
    rows.setRows({TBrowseRow{QStringLiteral("/archives/") + asFileName(hostile()) + QStringLiteral(".zip"), hostile(), 0}});
    const QString tip = rows.data(rows.index(0), Qt::ToolTipRole).toString();
    expectShownAsItIs({ofTooltip(tip, hostile(), "browser tooltip, comment"),
                       ofTooltip(tip, asFileName(hostile()), "browser tooltip, path")});
}

TEST_P(HostileTextPlaces, BrowserStatusBar)
{
    TFrmBrowse browser(TBrowseHost{});
    browser.StatusBarShowHint(QStringLiteral("Archives in /") + hostile());
    const QLabel* panel = nullptr;
    // The panel is recognised by showing the browser's hint text, so the test does not depend on
    // its name or position.
    for (const QLabel* label : browser.StatusBar1->findChildren<QLabel*>())
        if (label->text() == browser.hintText())
            panel = label;
    ASSERT_NE(panel, nullptr);
    browser.grab();
    expectShownAsItIs({ofLabel(panel, hostile(), "browser status bar")});
}

TEST_P(HostileTextPlaces, ArchiveInformation)
{
    // Python writes the archive, because the comment has to be stored in it exactly as given. Name
    // and comment are passed as quoted arguments, which keeps the shell from acting on the
    // brackets and ampersands.
    const fs::path archive = dir / (asFileName(hostile()).toStdString() + ".zip");
    const CommandResult made =
        run("python3 -c " +
            shellQuote("import zipfile, sys\n"
                       "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                       "    z.writestr('a.txt', 'a')\n"
                       "    z.comment = sys.argv[2].encode()\n") +
            " " + shellQuote(archive.string()) + " " + shellQuote(GetParam().text));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    engine::TZipEngine zip;
    zip.ZipFileName = archive.string();
    TFrmArchiveInfo info(zip, TListedTotals{1, 1, 1}, false);
    info.grab();
    expectShownAsItIs({ofTooltip(info.Label6->toolTip(), asFileName(hostile()), "archive information, path tooltip"),
                       ofLabel(info.Label12, hostile(), "archive information, comment")});
}

TEST_P(HostileTextPlaces, HelpWindowProblem)
{
    // Here the collection's own file name is hostile. The content is unreadable, so the window has
    // to report a problem and name that file.
    const fs::path collection = dir / (asFileName(hostile()).toStdString() + ".qhc");
    writeFile(collection, "not a help collection");
    THelpWindow help(QString::fromStdString(collection.string()));
    ASSERT_FALSE(help.isUsable());
    const auto* label = help.findChild<QLabel*>(QStringLiteral("HelpProblem"));
    ASSERT_NE(label, nullptr);
    help.grab();
    expectShownAsItIs({ofLabel(label, asFileName(hostile()), "help window")});
}

TEST_P(HostileTextPlaces, PasswordQuestion)
{
    TPasswordDialog box(hostile(), false);
    box.grab();
    expectShownAsItIs({ofLabel(box.LabelQuestion, hostile(), "password box")});
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextPlaces, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<HostileText>& info) { return info.param.label; });

// The about box holds only the program's own texts, and reads none of them as markup.
TEST(HostileTextAbout, NoLabelOfTheAboutBoxReadsMarkup)
{
    TFrmAbout about;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        // A label without text has nothing that could be read as markup, so its format does not
        // matter.
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace quorvane::test
