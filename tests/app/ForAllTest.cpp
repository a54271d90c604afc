// "Do the same for the remaining files" on the replace question and the skipping
// warning: unticked the questions come one by one as before; ticked, the answer holds
// for the rest of the operation, and the remaining warnings come in one list at its end.

#include "ScriptedBoxesFixture.h"

#include "OperationAnswers.h"

namespace quorvane::test {
namespace {

// Plays two commands through scripted boxes and counts the questions or warnings that come up.
// Each test queues its button presses first, runs one window command, then reads asked(), the
// record of every prompt the command raised. The expected counts sit in the case tables, and each
// parameterised test runs once for each row. The replace test runs its command twice, because an
// answer must not outlive the operation it was given in.
struct ReplaceCase {
    const char* label;
    std::vector<std::pair<Answer, bool>> answers;   // button, ticked
    int questions;
    bool replaced;          // the files hold the archive's bytes afterwards
    // Every prompt other than a replace question, in order; an empty list demands that there was
    // none.
    QStringList resultMessages;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; failures then show the label instead of raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.label;
}

const ReplaceCase kReplaceCases[] = {
    {"UntickedAsksEachFile", {{Answer::Yes, false}, {Answer::Yes, false}, {Answer::Yes, false}}, 3, true, {}},
    {"YesForAll", {{Answer::Yes, true}}, 1, true, {}},
    {"NoForAll", {{Answer::No, true}}, 1, false, {}},
    {"AbortIgnoresTheTick", {{Answer::Abort, true}}, 1, false, {"The extracting operation was aborted."}},
};

class ReplaceForAll : public ScriptedBoxesTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceForAll, AnswersHoldForTheRestOfTheOperation)
{
    const ReplaceCase& c = GetParam();
    const fs::path archive = makeZip("data.zip", {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
    fs::create_directories(dir / "out");
    // The targets must exist before extracting, or no question would be asked.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        writeFile(dir / "out" / name, "old");
    auto& w = window();
    w.Settings.Overwrite = 2;
    w.MainXz.Overwrite = engine::zowAsk;
    open(archive);
    for (const auto& [button, ticked] : c.answers)
        press(button, ticked);
    w.ExtractFiles(qs(dir / "out"));

    QStringList questions, others;
    for (const PromptRequest& r : asked()) {
        // The start of the text varies from file to file, so only the ending is compared.
        if (r.text.endsWith(QStringLiteral(" already exists. Do you want to replace this file?"))) {
            questions << r.text;
            EXPECT_EQ(r.checkBox, TOperationAnswers::forAllText());
            EXPECT_EQ(r.buttons, BoxButtons::YesNoAbort);
        } else {
            others << r.text;
        }
    }
    EXPECT_EQ(questions.size(), c.questions);
    EXPECT_EQ(others, c.resultMessages);
    // c.txt is the last file, so it shows how far an answer reached: in YesForAll one press has to
    // turn it into "new c".
    EXPECT_EQ(readFile(dir / "out" / "c.txt"), c.replaced ? "new c" : "old");

    // The next operation asks again.
    clearAsked();
    press(Answer::No);
    press(Answer::No);
    press(Answer::No);
    w.ExtractFiles(qs(dir / "out"));
    // Whatever the first run did, all three files exist, so a remembered tick would show here as
    // fewer than three prompts.
    EXPECT_EQ(asked().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceForAll, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return info.param.label; });

struct WarningCase {
    const char* label;
    bool tickFirst;
    // Together with listedInTheEnd this accounts for the four files: 4 + 0 unticked, 1 + 3 ticked.
    int warningBoxes;
    int listedInTheEnd;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.label;
}

const WarningCase kWarningCases[] = {
    {"UntickedShowsEachWarning", false, 4, 0},
    {"TickedListsTheRestAtTheEnd", true, 1, 3},
};

class WarningForAll : public ScriptedBoxesTest, public ::testing::WithParamInterface<WarningCase> {};

// Update with files that have not changed since they were added: one warning each.
TEST_P(WarningForAll, RemainingWarningsComeInOneList)
{
    const WarningCase& c = GetParam();
    const fs::path src = dir / "src";
    fs::create_directories(src);
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        writeFile(src / name, name);
        files << qs(src / name);
    }
    auto& w = window();
    w.Settings.StorePath = false;
    open(dir / "work" / "new.zip");
    w.Settings.ConfirmAdd = false;
    chooseFiles(files);
    w.EditAddMnClick();
    ASSERT_EQ(rowPaths().size(), 4);
    // Forgets the prompts of the adding, so that only those of the update are counted.
    clearAsked();

    chooseFiles(files);
    press(Answer::Ok, c.tickFirst);
    w.EditUpdateMnClick();
    int warnings = 0;
    for (const PromptRequest& r : asked()) {
        if (r.kind == RequestKind::Message && r.box == BoxKind::Warning) {
            ++warnings;
            EXPECT_TRUE(r.text.endsWith(QStringLiteral(", file is already up to date."))) << r.text.toStdString();
            EXPECT_EQ(r.checkBox, TOperationAnswers::forAllText());
        }
    }
    EXPECT_EQ(warnings, c.warningBoxes);
    if (c.listedInTheEnd == 0) {
        EXPECT_TRUE(otherDialogs.isEmpty());
    } else {
        // An assertion, because first() below needs an element.
        ASSERT_EQ(otherDialogs.size(), 1);
        const QStringList lines = otherDialogs.first().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.listedInTheEnd);
        // d.txt was chosen last, so the list keeps the order of the files.
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("d.txt\", file is already up to date.")))
            << lines.last().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningForAll, ::testing::ValuesIn(kWarningCases),
                         [](const ::testing::TestParamInfo<WarningCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
