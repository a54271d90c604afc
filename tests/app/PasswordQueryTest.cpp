// The password box: asked once per operation for an archive whose entries share a
// password, again (saying it was wrong) after a wrong one, Skip and Abort, and not
// again for the same archive later in the run. The typed password is written nowhere.

#include "ScriptedBoxesFixture.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvane::test {
namespace {

// Stands in for the desktop's opener.
class NoOpener : public QObject {
    Q_OBJECT
public slots:
    void openUrl(const QUrl&) {}
};

enum class Op { Extract, View, Test };

struct PasswordCase {
    const char* label;
    Op op;
    std::vector<QString> typed;   // passwords typed in turn; "<skip>" and "<abort>" press those buttons
    std::vector<bool> saysWrong;  // per box shown
    QStringList messages;         // the message boxes, in order
    bool extracted;               // a.txt holds its bytes at the end
};

void PrintTo(const PasswordCase& c, std::ostream* os)
{
    *os << c.label;
}

const QString kSkipReason = QStringLiteral("invalid or no password to decrypt file.");

const PasswordCase kCases[] = {
    {"ExtractTypedOnce", Op::Extract, {"SECRET"}, {false}, {}, true},
    {"ExtractWrongThenRight", Op::Extract, {"guess", "SECRET"}, {false, true}, {}, true},
    {"ExtractSkipWarnsAsBefore",
     Op::Extract,
     {"<skip>", "<skip>", "<skip>"},
     {false, false, false},
     {"Skipping \"a.txt\", " + kSkipReason, "Skipping \"b.txt\", " + kSkipReason, "Skipping \"c.txt\", " + kSkipReason,
      "Some files were skipped while extracting."},
     false},
    {"ExtractAbort", Op::Extract, {"<abort>"}, {false}, {"The extracting operation was aborted."}, false},
    {"ViewTypedOnce", Op::View, {"SECRET"}, {false}, {}, true},
    {"TestTypedOnce", Op::Test, {"SECRET"}, {false}, {"All files in the archive are OK."}, false},
};

// An AES-256 archive of three entries made by 7zz with the password SECRET.
class PasswordArchiveTest : public ScriptedBoxesTest {
protected:
    void SetUp() override
    {
        ScriptedBoxesTest::SetUp();
        if (!haveTool("7zz"))
            GTEST_SKIP() << "7zz is not installed";
        const fs::path staging = dir / "secret";
        fs::create_directories(staging);
        for (const auto& [name, contents] : kFiles)
            writeFile(staging / name, contents);
        archive = dir / "work" / "aes.zip";
        const auto made = run("cd " + shellQuote(staging.string()) + " && 7zz a -bd -tzip -pSECRET -mem=AES256 " +
                              shellQuote(archive.string()) + " a.txt b.txt c.txt >/dev/null");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "tmp");
        window().Settings.TempFolder = qs(dir / "tmp");
        window().Settings.ExtractPath = false;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ScriptedBoxesTest::TearDown();
    }
    NoOpener opener;

    void script(const std::vector<QString>& typed)
    {
        for (const QString& t : typed) {
            if (t == QLatin1String("<skip>")) {
                skipPassword();
                press(Answer::Ok);   // its skipping warning
            }
            else if (t == QLatin1String("<abort>"))
                abortPassword();
            else
                typePassword(t);
        }
    }

    void runOp(Op op)
    {
        auto& w = window();
        switch (op) {
        case Op::Extract:
            open(archive);
            w.ExtractFiles(qs(dir / "out"));
            break;
        case Op::View:
            open(archive);
            selectPaths({"a.txt"});
            w.SpdBtnView1Click();
            break;
        case Op::Test:   // the Open dialog's answer comes first (pick)
            w.FileTestMnClick();
            break;
        }
    }

    fs::path extractedA(Op op)
    {
        if (op == Op::View && !window().ViewFolders.isEmpty())
            return fs::path(window().ViewFolders.first().toStdString()) / "a.txt";
        return dir / "out" / "a.txt";
    }

    static inline const std::map<std::string, std::string> kFiles = {
        {"a.txt", "alpha alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma gamma gamma"}};
    fs::path archive;
};

class PasswordQueryTest : public PasswordArchiveTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordQueryTest, AsksAsOftenAsNeeded)
{
    const PasswordCase& c = GetParam();
    if (c.op == Op::Test)
        pick(archive);
    script(c.typed);
    runOp(c.op);
    ASSERT_EQ(passwordBoxes.size(), c.saysWrong.size());
    for (size_t i = 0; i < passwordBoxes.size(); ++i) {
        EXPECT_TRUE(passwordBoxes[i].question.endsWith(QStringLiteral("\" is encrypted. Password:")))
            << passwordBoxes[i].question.toStdString();
        EXPECT_EQ(passwordBoxes[i].saysWrong, c.saysWrong[i]) << "box " << i;
    }
    EXPECT_EQ(passwordBoxes.front().question, QStringLiteral("The file \"a.txt\" is encrypted. Password:"));
    EXPECT_EQ(messages(), c.messages) << messages().join(" | ").toStdString();
    const fs::path a = extractedA(c.op);
    EXPECT_EQ(fs::exists(a) && readFile(a) == "alpha alpha", c.extracted);
    EXPECT_EQ(stepsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordQueryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) { return info.param.label; });

// Later operations on the same archive use the password typed once, and the password
// reaches neither the settings file nor the engine's own Password (Add would encrypt with it).
TEST_F(PasswordArchiveTest, TypedOnceForTheRunAndWrittenNowhere)
{
    auto& w = window();
    typePassword("SECRET");
    runOp(Op::Extract);
    fs::remove_all(dir / "out");
    runOp(Op::Extract);
    pick(archive);
    runOp(Op::Test);
    EXPECT_EQ(passwordBoxes.size(), 1u);
    EXPECT_EQ(readFile(dir / "out" / "c.txt"), "gamma gamma gamma");
    EXPECT_TRUE(w.MainXz.Password.empty());
    w.SaveSettingsNow1Click();
    w.close();
    const auto grep = run("grep -r -l SECRET " + shellQuote((dir / "config").string()) + " " +
                          shellQuote((dir / "data").string()));
    EXPECT_NE(grep.exitCode, 0) << grep.output;
}

} // namespace
} // namespace quorvane::test

#include "PasswordQueryTest.moc"
