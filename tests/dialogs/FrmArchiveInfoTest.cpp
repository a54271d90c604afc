// The archive information and comment dialog: the values it shows for real archives,
// their number and date forms, an archive that cannot be opened or read, and the
// comment written back only when it changed.

#include "FrmArchiveInfo.h"
#include "Prompts.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

namespace quorvane {
namespace {

using namespace quorvane::test;

// ---- Number and date forms ----

struct FormCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Worked out while the table of cases is built, before the test body runs; the body only
    // compares it.
    QString shown;
    const char* expected;
};

class FormsTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormsTest, Reads)
{
    EXPECT_EQ(GetParam().shown, QString::fromLatin1(GetParam().expected));
}

// Compression takes the packed size first and the unpacked size second, and gives the share saved:
// 400 of 1000 saves 60%, 1 of 3 saves 66.7% and rounds to 67%, and 105 of 100 gives -5%. Two zeros
// must give 0% although there is nothing to divide by.
INSTANTIATE_TEST_SUITE_P(
    Values, FormsTest,
    ::testing::Values(
        FormCase{"SizeWithSeparators", TFrmArchiveInfo::SizeText(1234567), "1,234,567 bytes"},
        FormCase{"SizeOverFourGiB", TFrmArchiveInfo::SizeText(5000000000LL), "5,000,000,000 bytes"},
        FormCase{"SixtyPercent", TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(400, 1000)), "60%"},
        FormCase{"AllEntriesEmpty", TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(0, 0)), "0%"},
        FormCase{"EntriesThatGrew", TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(105, 100)), "-5%"},
        FormCase{"RoundedToWhole", TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(1, 3)), "67%"},
        // Sums past 2 GiB: 3 GB packed of 6 GB is half, not a wrapped 32-bit value.
        FormCase{"TotalsOverTwoGiB",
                 TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(3000000000LL, 6000000000LL)), "50%"},
        FormCase{"DateAndLongTime",
                 TFrmArchiveInfo::DateTimeText(QDateTime(QDate(2026, 3, 5), QTime(13, 5, 9))), "3/5/26 1:05:09 PM"},
        FormCase{"MidnightShowsTheDateOnly",
                 TFrmArchiveInfo::DateTimeText(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), "3/5/26"},
        FormCase{"OneSecondPastMidnight",
                 TFrmArchiveInfo::DateTimeText(QDateTime(QDate(2026, 3, 5), QTime(0, 0, 1))),
                 "3/5/26 12:00:01 AM"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// ---- The dialog on real archives ----

// What a tooltip shows: it is made of the text as plain text, escaped for the markup
// a tooltip reads.
QString tooltipText(const QString& tip)
{
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

class ArchiveInfoTest : public ::testing::Test {
protected:
    // The script answers each prompt with a default reply, so an error box cannot hold up the test
    // waiting for a user. Clearing the record first keeps prompts of an earlier test out of the
    // counts.
    void SetUp() override
    {
        platform::Prompts::clearAsked();
        platform::Prompts::setScript([](const platform::PromptRequest&) { return platform::PromptReply{}; });
    }
    void TearDown() override
    {
        // The form goes first, while the script is still set, so a prompt raised on the way out
        // would still be answered.
        form.reset();
        platform::Prompts::setScript(nullptr);
        platform::Prompts::clearAsked();
    }

    // An archive made by Python's zipfile: `count` stored entries of `size` bytes each
    // and the given comment.
    fs::path makeZip(int count, int size, const std::string& comment = {})
    {
        // The name is fixed, so a second call in the same test replaces the first archive.
        const fs::path zip = dir / "archive.zip";
        // Path, numbers and comment travel as arguments and not inside the Python text, so they
        // need quoting for the shell only.
        const CommandResult r = run(
            "python3 -c " +
            shellQuote("import zipfile,sys\n"
                       "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED) as z:\n"
                       "  for i in range(int(sys.argv[2])): z.writestr('d/f%05d'%i, 'x'*int(sys.argv[3]))\n"
                       "  z.comment=sys.argv[4].encode()\n") +
            " " + shellQuote(zip.string()) + " " + std::to_string(count) + " " + std::to_string(size) + " " +
            shellQuote(comment));
        // An ASSERT would not compile here, because it returns nothing from a function that has to
        // return a path.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // Points the shared engine at the new archive. A test that uses another file has to set
        // ZipFileName itself, after any call of makeZip.
        engine.ZipFileName = zip.string();
        return zip;
    }

    // Replaces the form of an earlier call, so a reference returned before is dead after the next
    // call. Copy out what is still needed first.
    TFrmArchiveInfo& dialog(int mode, TListedTotals listed, bool onTop = false)
    {
        form = std::make_unique<TFrmArchiveInfo>(engine, listed, onTop);
        // The mode has to be in place before show(), which fills the fields according to it.
        form->Tag = mode;
        form->show();   // FormShow
        return *form;
    }

    static struct timespec modified(const fs::path& p)
    {
        // Zeroed first, so a failed stat gives a time of zero and not leftover memory.
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mtim;
    }

    // Members are destroyed in reverse order: the form goes before the engine it was given, and
    // the folder goes last.
    TempDir dir;
    engine::TZipEngine engine;
    std::unique_ptr<TFrmArchiveInfo> form;
};

TEST_F(ArchiveInfoTest, ShowsTheFactsOfTheArchive)
{
    const fs::path zip = makeZip(1234, 10, "made for the test");
    // Sets the file's time to midnight exactly, the one time of day the dialog leaves out.
    ASSERT_EQ(run("touch -d '2025-02-03 00:00:00' " + shellQuote(zip.string())).exitCode, 0);
    // The listing's totals: 1,000 bytes unpacked, 400 packed.
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::InformationMode, {1234, 1000, 400});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Archive Information"));
    EXPECT_EQ(tooltipText(d.Label6->toolTip()), QString::fromStdString(zip.string()));
    EXPECT_EQ(d.Label6->text(), QString::fromStdString(zip.string()));   // short enough to show whole
    EXPECT_EQ(d.Label7->text(), QLocale().toString(qlonglong(fs::file_size(zip))) + QStringLiteral(" bytes"));
    // The number of entries carries no thousands separators, unlike the size above.
    EXPECT_EQ(d.Label8->text(), QStringLiteral("1234"));
    // Comes from the totals passed in, 400 packed of 1000. The archive's own entries are stored
    // unpacked, so a ratio read from the file would not be 60%.
    EXPECT_EQ(d.Label9->text(), QStringLiteral("60%"));
    EXPECT_EQ(d.Label5->text(), QStringLiteral("2/3/25"));   // exactly midnight: no time
    EXPECT_EQ(d.Label12->text(), QStringLiteral("made for the test"));
    EXPECT_TRUE(d.Label12->isVisible());
    EXPECT_FALSE(d.EdComment->isVisible());
    EXPECT_TRUE(d.Label12->wordWrap());
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(platform::Prompts::asked().isEmpty());
}

TEST_F(ArchiveInfoTest, OnTopFollowsTheSetting)
{
    makeZip(1, 1);
    const auto onTop = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    // Only the flag's value is kept from each call, since the second call deletes the first form.
    EXPECT_TRUE(onTop(dialog(TFrmArchiveInfo::InformationMode, {1, 0, 0}, true)));
    EXPECT_FALSE(onTop(dialog(TFrmArchiveInfo::InformationMode, {1, 0, 0}, false)));
}

TEST_F(ArchiveInfoTest, AnArchiveOverFourGiBShowsItsWholeSize)
{
    const fs::path big = dir / "big.zip";
    { std::ofstream(big.string()); }
    // The file must exist before it can be resized, which is why the stream above is opened and
    // closed at once. A size held in 32 bits would come out as 705,032,704.
    fs::resize_file(big, 5000000000ULL);   // sparse: takes no room
    engine.ZipFileName = big.string();
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::InformationMode, {3, 6000000000LL, 3000000000LL});
    EXPECT_EQ(d.Label7->text(), QStringLiteral("5,000,000,000 bytes"));
    EXPECT_EQ(d.Label9->text(), QStringLiteral("50%"));
}

TEST_F(ArchiveInfoTest, AnArchiveNotWrittenYetShowsTheErrorAndEmptyFields)
{
    // Only the name is set; no such file is created.
    engine.ZipFileName = (dir / "new.zip").string();
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::CommentMode, {0, 0, 0});
    // One prompt exactly: the failure must not be reported again for each field.
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    EXPECT_EQ(platform::Prompts::asked().first().box, platform::BoxKind::Error);
    EXPECT_TRUE(platform::Prompts::asked().first().text.contains(QStringLiteral("new.zip")));
    for (QLabel* value : {d.Label6, d.Label7, d.Label8, d.Label9, d.Label5, d.Label12})
        EXPECT_TRUE(value->text().isEmpty()) << value->objectName().toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.EdComment->isVisible());   // comment mode still fills the edit
    EXPECT_TRUE(d.EdComment->text().startsWith(QStringLiteral("Error #")));
}

TEST_F(ArchiveInfoTest, AnUnreadableCommentShowsTheErrorCodeAndOkWritesNothing)
{
    // 4096 letters hold no zip structure, so the file opens but its comment cannot be read.
    const fs::path bad = dir / "not a zip.zip";
    writeFile(bad, std::string(4096, 'n'));
    engine.ZipFileName = bad.string();
    const struct timespec before = modified(bad);
    // Copied into a QString because the next call of dialog() deletes this label.
    const QString shown = dialog(TFrmArchiveInfo::InformationMode, {0, 0, 0}).Label12->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Error #"))) << shown.toStdString();
    // "Error #" is 7 characters long. toInt gives 0 for anything that is not a number, so this
    // also proves that only digits follow.
    EXPECT_GT(shown.mid(7).toInt(), 0);
    TFrmArchiveInfo& comment = dialog(TFrmArchiveInfo::CommentMode, {0, 0, 0});
    EXPECT_EQ(comment.EdComment->text(), shown);
    // The edit now holds the error text, and OK must not store that as the archive's comment.
    comment.Button1->click();
    EXPECT_EQ(readFile(bad), std::string(4096, 'n'));
    EXPECT_EQ(modified(bad).tv_nsec, before.tv_nsec);
    EXPECT_EQ(modified(bad).tv_sec, before.tv_sec);
}

TEST_F(ArchiveInfoTest, UnchangedCommentLeavesTheArchiveUntouched)
{
    const fs::path zip = makeZip(3, 100, "Keep Me");
    const std::string bytes = readFile(zip);
    // An old time makes any rewrite show, since writing the file would set it to the present.
    ASSERT_EQ(run("touch -d '2024-01-02 03:04:05' " + shellQuote(zip.string())).exitCode, 0);
    const struct timespec before = modified(zip);
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::CommentMode, {3, 0, 0});
    EXPECT_FALSE(d.Label12->isVisible());
    EXPECT_TRUE(d.EdComment->isVisible());
    EXPECT_EQ(d.EdComment->text(), QStringLiteral("Keep Me"));
    d.Button1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Equal bytes alone would miss a rewrite with the same content, so the time is compared too,
    // down to the nanosecond.
    EXPECT_EQ(readFile(zip), bytes);
    EXPECT_EQ(modified(zip).tv_sec, before.tv_sec);
    EXPECT_EQ(modified(zip).tv_nsec, before.tv_nsec);
}

TEST_F(ArchiveInfoTest, ChangingOneLettersCaseWritesTheComment)
{
    makeZip(3, 100, "Keep Me");
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::CommentMode, {3, 0, 0});
    // Differs from the stored text in the case of one letter only, so a comparison that ignores
    // case would wrongly skip the write.
    d.EdComment->setText(QStringLiteral("keep Me"));
    d.Button1->click();
    EXPECT_EQ(engine.GetArchiveComment(), "keep Me");
}

TEST_F(ArchiveInfoTest, EscapeAlsoWritesAChangedComment)
{
    makeZip(1, 1, "old");
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::CommentMode, {1, 0, 0});
    d.EdComment->setText(QStringLiteral("new"));
    // Esc does not discard the edit here: it closes with Accepted, as OK does, and the new text is
    // saved.
    QTest::keyClick(d.EdComment, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(engine.GetArchiveComment(), "new");
}

TEST_F(ArchiveInfoTest, ACommentOf255CharactersIsTakenAndThe256thRefused)
{
    makeZip(1, 1);
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::CommentMode, {1, 0, 0});
    // The last letter differs from the rest, so the check shows that the 256th character was
    // refused and no earlier one pushed out.
    const QString typed = QString(255, QLatin1Char('c')) + QLatin1Char('X');
    // Sends one key at a time, as typing does, so the limit is met at the last key.
    QTest::keyClicks(d.EdComment, typed);
    EXPECT_EQ(d.EdComment->text(), QString(255, QLatin1Char('c')));
    QTest::keyClick(d.EdComment, Qt::Key_Return);
    EXPECT_EQ(engine.GetArchiveComment(), std::string(255, 'c'));
}

TEST_F(ArchiveInfoTest, InformationModeNeverWrites)
{
    const fs::path zip = makeZip(2, 5, "text");
    const std::string bytes = readFile(zip);
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::InformationMode, {2, 0, 0});
    // Makes the edit differ from the stored comment, so the mode alone has to keep OK from
    // writing.
    d.EdComment->setText(QStringLiteral("typed into the hidden edit"));
    d.Button1->click();
    EXPECT_EQ(readFile(zip), bytes);
}

TEST_F(ArchiveInfoTest, ALongCommentWrapsInsideTheLabel)
{
    // 50 times 6 characters makes 300, more than the edit would take but allowed in an archive
    // made elsewhere.
    std::string words;
    for (int i = 0; i < 50; ++i)
        words += "words ";
    makeZip(1, 1, words);
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::InformationMode, {1, 0, 0});
    const int fixedHeight = d.Label12->height();
    EXPECT_EQ(d.Label12->minimumHeight(), d.Label12->maximumHeight());
    // heightForWidth gives the height the wrapped text needs at the label's width. It exceeds the
    // fixed height, so the label did not grow with the text.
    EXPECT_GT(d.Label12->heightForWidth(d.Label12->width()), fixedHeight);   // more lines than fit: cut off
}

TEST_F(ArchiveInfoTest, ALongPathIsShortenedInTheMiddleAndShownWholeAsTip)
{
    // Two folders of 120 letters each, as one file name may hold only 255 bytes on common Linux
    // file systems; the path passes 240 characters.
    const fs::path deep = dir / std::string(120, 'p') / std::string(120, 'q');
    fs::create_directories(deep);
    const fs::path zip = deep / "archive.zip";
    fs::copy_file(makeZip(1, 1), zip);
    // Has to follow the copy, because makeZip has just pointed the engine at the short path.
    engine.ZipFileName = zip.string();
    TFrmArchiveInfo& d = dialog(TFrmArchiveInfo::InformationMode, {1, 0, 0});
    // The file name at the end survives the shortening, and the tip still gives the full path.
    EXPECT_TRUE(d.Label6->text().endsWith(QStringLiteral("archive.zip")));
    EXPECT_LT(d.Label6->text().size(), int(zip.string().size()));
    EXPECT_EQ(tooltipText(d.Label6->toolTip()), QString::fromStdString(zip.string()));
}

} // namespace
} // namespace quorvane
