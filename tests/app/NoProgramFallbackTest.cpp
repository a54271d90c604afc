// View and Read Me when the desktop has no program for the file's type, or its opener
// cannot be started: the file is shown in the program's own text window instead, as a
// hex dump when it is not text.

#include "MainWindowFixture.h"

#include "DataFiles.h"
#include "FileOpener.h"
#include "TextViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QTableView>
#include <QUrl>

namespace quorvane::test {
namespace {

// Runs a table of cases through the window's View and Read Me commands and checks where each file
// ended up. A case sets two switches: what the query for a program answers, and whether a handler
// for file URLs is registered. That handler is this Opener, which records local paths and starts
// nothing. After the command the test expects either one recorded path and no text window, or no
// recorded path and one TTextViewer below the main window.
class Opener : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void openUrl(const QUrl& url) { opened << url.toLocalFile(); }
};

enum class What { ViewText, ViewBinary, ReadMe };

struct FallbackCase {
    const char* label;
    What what;
    bool programForType;   // the desktop names a program for the type
    bool openerStarts;     // the desktop's opener can be started
    bool expectOpened;     // handed to the desktop
    const char* expectShown;   // the file shown in the text window ("" none)
    bool expectHexDump;
};

std::ostream& operator<<(std::ostream& out, const FallbackCase& c)
{
    return out << c.label;
}

// A file goes to the desktop only when both switches are true; if either is false, the text window
// is expected. ViewTextOpenerFails has a program but no handler, so it ends with notes.txt on
// show, like the row above it.
const FallbackCase kCases[] = {
    {"ViewTextWithAProgram", What::ViewText, true, true, true, "", false},
    {"ViewTextWithoutAProgram", What::ViewText, false, true, false, "notes.txt", false},
    {"ViewTextOpenerFails", What::ViewText, true, false, false, "notes.txt", false},
    {"ViewBinaryWithoutAProgram", What::ViewBinary, false, true, false, "tool.bin", true},
    {"ReadMeWithABrowser", What::ReadMe, true, true, true, "", false},
    {"ReadMeWithoutABrowser", What::ReadMe, false, true, false, "README.TXT", false},
};

class NoProgramFallback : public MainWindowTest, public ::testing::WithParamInterface<FallbackCase> {
protected:
    // The URL handler and the data folders belong to the process, not to the window, so they are
    // undone here; the next case may have to run with no handler.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        platform::DataFiles::setFolders({});
        MainWindowTest::TearDown();
    }
    Opener opener;
};

TEST_P(NoProgramFallback, TheFileIsShownAllTheSame)
{
    const FallbackCase& c = GetParam();
    const fs::path zip = dir / "files.zip";
    writeFile(dir / "notes.txt", "plain notes\n");
    // The literal is split after \x7f because the E would otherwise be read as another hex digit.
    // The length 8 is given because the first zero byte would end a plain C string after four.
    writeFile(dir / "tool.bin", std::string("\x7f" "ELF\0\0\x01\x02", 8));
    run("cd " + shellQuote(dir.path().string()) + " && zip -q -X files.zip notes.txt tool.bin");
    const fs::path data = dir / "share";
    writeFile(data / "README.html", "<html><body>Read me</body></html>");
    writeFile(data / "README.TXT", "The plain read-me.\n");
    platform::DataFiles::setFolders({qstr(data)});
    QStringList typesAsked;
    platform::FileOpener::setProgramQuery([&](const QString& type) {
        typesAsked << type;
        return c.programForType ? QStringLiteral("some-program.desktop") : QString();
    });
    // Qt calls the handler by its name through the meta-object, so openUrl must stay a slot that
    // takes a QUrl.
    if (c.openerStarts)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");

    TMainFormFm& w = open({qstr(zip)});
    w.Settings.TempFolder = qstr(dir / "tmp");
    if (c.what == What::ReadMe) {
        w.ReadMeFile1->trigger();
    } else {
        const int row = c.what == What::ViewText ? 0 : 1;   // sorted by name
        w.ListView->selectionModel()->select(w.ListModel->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.SpdBtnView1Click();
    }

    EXPECT_FALSE(typesAsked.isEmpty()) << "the desktop is asked for a program first";
    EXPECT_EQ(opener.opened.size(), c.expectOpened ? 1 : 0);
    const auto viewers = w.findChildren<TTextViewer*>();
    // An empty name means that no viewer is expected, so the test ends before viewers[0] is read.
    if (!*c.expectShown) {
        EXPECT_TRUE(viewers.isEmpty());
        return;
    }
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers[0]->path().endsWith(QLatin1Char('/') + QString::fromUtf8(c.expectShown)));
    EXPECT_EQ(viewers[0]->note().startsWith(QStringLiteral("Not a text file")), c.expectHexDump);
    if (c.what == What::ReadMe) {
        EXPECT_EQ(viewers[0]->text(), QStringLiteral("The plain read-me.\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NoProgramFallback, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test

#include "NoProgramFallbackTest.moc"
