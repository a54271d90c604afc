// Asking for a password while Extract and Test run (OnPwdQuery): one question for an
// archive whose entries share a password, a new question after a wrong answer, Skip
// and Abort, several passwords in one archive, and no question when the stored
// password is right or nobody handles the event.

#include "TestSupport.h"
#include "ZipEngine.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <ostream>

namespace quorvane::test {
namespace {

using engine::TZipEngine;
using engine::TZipPwdAction;
using engine::zpaAbort;
using engine::zpaSkip;
using engine::zpaTry;

// Runs one table of password situations through Extract and Test on real archives built with 7zz
// and zip. Suite setup writes the inputs, remembers their bytes and builds the archives once for
// all cases. Before each test, SetUp points a new engine at the case's archive and installs
// handlers that play back the scripted answers and record questions and skip reasons. The test
// bodies then compare return codes, question counts and, for Extract, the files on disk. A
// separate test follows the attempt counter through repeated wrong answers.
constexpr int kEntries = 24;   // enough for the decoders ahead to run

enum class Kind { Aes256, Traditional, TwoPasswords };

struct Answer {
    TZipPwdAction action;
    const char* password;
};

struct PasswordCase {
    const char* label;
    Kind kind;
    const char* stored;            // the engine's Password
    bool handled;                  // OnPwdQuery is set
    std::vector<Answer> answers;   // given in turn; Skip once they run out
    int queries;                   // questions expected
    int extractResult;
    int testResult;
    int written;                   // files Extract writes, each with its right bytes
};

void PrintTo(const PasswordCase& c, std::ostream* os)
{
    *os << c.label;
}

// In TwoPasswordsTwoQuestions, SECRET opens the 24 common files and OTHER opens other.txt, so two
// questions yield 25 files. In SkipEveryEntry the answer list is empty, so the handler skips each
// time: a skip settles one entry only, and 24 entries make 24 questions.
const PasswordCase kCases[] = {
    {"NoStoredPasswordAsksOnce", Kind::Aes256, "", true, {{zpaTry, "SECRET"}}, 1, 0, 0, kEntries},
    {"WrongStoredPasswordAsksOnce", Kind::Aes256, "wrong", true, {{zpaTry, "SECRET"}}, 1, 0, 0, kEntries},
    {"WrongAnswerAsksAgain", Kind::Aes256, "", true, {{zpaTry, "nope"}, {zpaTry, "SECRET"}}, 2, 0, 0, kEntries},
    {"TraditionalAsksOnce", Kind::Traditional, "", true, {{zpaTry, "SECRET"}}, 1, 0, 0, kEntries},
    {"StoredPasswordRightNoQuestion", Kind::Aes256, "SECRET", true, {}, 0, 0, 0, kEntries},
    {"SkipEveryEntry", Kind::Aes256, "", true, {}, kEntries, 40, 210, 0},
    {"AbortStops", Kind::Aes256, "", true, {{zpaAbort, ""}}, 1, 190, 190, 0},
    {"TwoPasswordsTwoQuestions", Kind::TwoPasswords, "", true, {{zpaTry, "SECRET"}, {zpaTry, "OTHER"}}, 2, 0, 0,
     kEntries + 1},
    {"UnhandledSkipsAsBefore", Kind::Aes256, "", false, {}, 0, 40, 210, 0},
};

class PasswordQuery : public ::testing::TestWithParam<PasswordCase> {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite can destroy it when the suite ends, not at
        // program exit.
        s_dir = std::make_unique<TempDir>();
        const std::string in = shellQuote((*s_dir / "in").string());
        std::string names;
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            // Size and seed differ per file (f0 has 1000 bytes, f23 has 3231), so contents that
            // end up under the wrong name are noticed.
            s_files[name] = makeData(1000 + 97 * static_cast<std::size_t>(i), 40 + static_cast<uint32_t>(i));
            fs::create_directories(*s_dir / "in");
            writeFile(*s_dir / "in" / name, s_files[name]);
            names += " " + name;
        }
        // Running inside the input directory keeps the stored names free of any path, which the
        // lookup by name in Extract relies on.
        const std::string cd = "cd " + in + " && ";
        s_ready = haveTool("7zz") && haveTool("zip");
        if (!s_ready)
            return;
        run(cd + "7zz a -bd -tzip -pSECRET -mem=AES256 ../aes.zip" + names + " >/dev/null");
        run(cd + "zip -q -X -P SECRET ../trad.zip" + names);
        // AES for the second password too: a wrong password passes a traditional check byte one
        // time in 256, and then reads as damage.
        run(cd + "cp ../aes.zip ../two.zip && echo other >other.txt && 7zz a -bd -tzip -pOTHER -mem=AES256 ../two.zip other.txt >/dev/null");
        // The line break comes from echo. Only two.zip holds this file, so in the other cases
        // Extract's loop finds it absent and does not count it.
        s_files["other.txt"] = "other\n";
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so no test opens an
        // archive that was not built.
        if (!s_ready)
            GTEST_SKIP() << "7zz or zip is not installed";
        const PasswordCase& c = GetParam();
        m_engine.ZipFileName = (*s_dir / archiveName(c.kind)).string();
        m_engine.Password = c.stored;
        m_engine.Overwrite = engine::zowAlways;
        // A copy, because the handler uses the answers up while the table is const and serves both
        // Extract and Test.
        std::deque<Answer> answers(c.answers.begin(), c.answers.end());
        if (c.handled) {
            // The lambda owns its queue and must be mutable to pop from it. Without a handler
            // nothing is recorded, and the expected count of 0 still holds.
            m_engine.OnPwdQuery = [this, answers](TZipEngine&, engine::TZipPwdQuery& q) mutable {
                m_attempts.push_back(q.Attempt);
                m_askedFor.push_back(q.FileName);
                // Has to come before front(), which is undefined on an empty deque.
                if (answers.empty()) {
                    q.Action = zpaSkip;
                    return;
                }
                q.Action = answers.front().action;
                q.Password = answers.front().password;
                answers.pop_front();
            };
        }
        m_engine.OnSkippingFile = [this](TZipEngine&, const engine::TZipSkipping& s) { m_reasons.push_back(s.Reason); };
    }

    static const char* archiveName(Kind kind)
    {
        switch (kind) {
        case Kind::Aes256: return "aes.zip";
        case Kind::Traditional: return "trad.zip";
        case Kind::TwoPasswords: return "two.zip";
        }
        return "";
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::map<std::string, std::string> s_files;
    static inline bool s_ready = false;
    // GoogleTest builds a new fixture object for each test, so neither a password accepted earlier
    // nor old records carry over.
    TZipEngine m_engine;
    std::vector<int> m_attempts;
    std::vector<std::string> m_askedFor;
    std::vector<int> m_reasons;
};

TEST_P(PasswordQuery, Extract)
{
    const PasswordCase& c = GetParam();
    TempDir out;
    m_engine.ExtractDirectory = out.path().string();
    EXPECT_EQ(m_engine.Extract(0), c.extractResult);
    EXPECT_EQ(static_cast<int>(m_attempts.size()), c.queries);
    int written = 0;
    for (const auto& [name, contents] : s_files) {
        // A missing file is no failure by itself; the total compared after the loop decides, as
        // some cases expect 0 files.
        if (!fs::exists(out / name))
            continue;
        ++written;
        EXPECT_EQ(readFile(out / name), contents) << name;
    }
    EXPECT_EQ(written, c.written);
    // Passes when nothing was skipped; it only rules out skips for another reason than the
    // password.
    for (int reason : m_reasons)
        EXPECT_EQ(reason, engine::zsrBadPassword);
}

TEST_P(PasswordQuery, Test)
{
    const PasswordCase& c = GetParam();
    EXPECT_EQ(m_engine.Test(), c.testResult);
    EXPECT_EQ(static_cast<int>(m_attempts.size()), c.queries);
    for (int reason : m_reasons)
        EXPECT_EQ(reason, engine::zsrBadPassword);
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordQuery, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) { return info.param.label; });

// A wrong answer is followed by a question about the same entry that counts it.
TEST(PasswordQueryAttempts, WrongAnswerIsCounted)
{
    if (!haveTool("zip"))
        GTEST_SKIP() << "zip is not installed";
    TempDir dir;
    writeFile(dir / "a.txt", "alpha");
    ASSERT_EQ(run("cd " + shellQuote(dir.path().string()) + " && zip -q -X -P SECRET t.zip a.txt").exitCode, 0);
    TZipEngine engine;
    engine.ZipFileName = (dir / "t.zip").string();
    std::vector<std::pair<std::string, int>> asked;
    engine.OnPwdQuery = [&](TZipEngine&, engine::TZipPwdQuery& q) {
        asked.emplace_back(q.FileName, q.Attempt);
        // The question is recorded first, so size() is 1 at the first call: wrong1 and wrong2 are
        // tried, and the third question is skipped, which ends the exchange.
        q.Action = asked.size() < 3 ? zpaTry : zpaSkip;
        q.Password = "wrong" + std::to_string(asked.size());
    };
    EXPECT_EQ(engine.Test(), engine::ZR_NOTHING_TESTED);
    // Attempt starts at 0 and rises by one with each wrong answer for the entry.
    const std::vector<std::pair<std::string, int>> expected = {{"a.txt", 0}, {"a.txt", 1}, {"a.txt", 2}};
    EXPECT_EQ(asked, expected);
}

} // namespace
} // namespace quorvane::test
