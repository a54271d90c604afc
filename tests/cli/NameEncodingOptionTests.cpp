// quorvane-zip -O CHARSET (list, test, extract) and list -v's line about the code page of
// the names, on an archive whose names are stored in Windows-1251.
#include "NameOnlyZip.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

// These tests list, test and extract an archive whose names are raw Windows-1251 bytes, and check
// how the names read under the guessed code page and under one given with -O. The fixture writes
// the archive anew for each test, in its own temporary folder. The name listings drop standard
// error, so the line about the code page is tested apart from them.
std::string cli(const std::string& args) { return std::string(QUORVANE_ZIP_CLI) + " " + args; }

struct NameEncodingOption : ::testing::Test {
    TempDir work;
    // This initializer uses work, so work has to stay declared above it: members are initialized
    // in the order of declaration.
    fs::path archive = work / "cyrillic.zip";
    void SetUp() override
    {
        writeFile(archive, nameOnlyZip({{"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/"},   // Документы/
                                   {"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/\xce\xf2\xf7\xb8\xf2 \xe7\xe0 \xec\xe0\xe9.txt"},
                                   {"\xd4\xee\xf2\xee\xe3\xf0\xe0\xf4\xe8\xe8/\xee\xf2\xef\xf3\xf1\xea.jpg"}}));
    }
    std::string names(const std::string& options) const
    {
        const CommandResult r = run(cli("list " + options + " " + shellQuote(archive.string())) + " 2>/dev/null | cut -f1");
        EXPECT_EQ(r.exitCode, 0);
        return r.output;
    }
};

TEST_F(NameEncodingOption, ListReadsTheNamesInTheGuessOrInTheCodePageGiven)
{
    EXPECT_EQ(names(""), "Документы/\nДокументы/Отчёт за май.txt\nФотографии/отпуск.jpg\n");
    // The same bytes are read through another table: the first one, 0xC4, is "Д" in Windows-1251
    // but "─" in CP866.
    EXPECT_EQ(names("-O CP866"), "─юъєьхэЄ√/\n─юъєьхэЄ√/╬Єў╕Є чр ьрщ.txt\n╘юЄюуЁрЇшш/юЄяєёъ.jpg\n");
    EXPECT_EQ(names("-O cp1251"), names(""));
}

TEST_F(NameEncodingOption, ListVerboseNamesTheCodePageOnStderr)
{
    const std::string path = shellQuote(archive.string());
    // Standard error alone.
    const auto stderrOf = [](const std::string& line) { return run("(" + line + " >/dev/null)"); };
    CommandResult r = stderrOf(cli("list -v " + path));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "Name encoding: Windows-1251 (guessed).\n");
    // IBM866 is another name for the code page that the message calls CP866. The guess is still
    // reported beside the choice.
    r = stderrOf(cli("list -v -O IBM866 " + path));
    EXPECT_EQ(r.output, "Name encoding: CP866 (-O; guessed: Windows-1251).\n");
    const fs::path plain = work / "plain.zip";
    writeFile(plain, nameOnlyZip({{"readme.txt"}}));
    r = stderrOf(cli("list -v " + shellQuote(plain.string())));
    EXPECT_EQ(r.output, "Name encoding: none needed (every name is ASCII or UTF-8).\n");
}

TEST_F(NameEncodingOption, ExtractWritesTheNamesInUtf8AndFindsThem)
{
    const fs::path out = work / "out";
    // The argument after the folder selects one entry, and it has to be spelled as the name reads
    // under -O. The other folder therefore must not appear in the output.
    EXPECT_EQ(run(cli("extract -O CP866 " + shellQuote(archive.string()) + " " + shellQuote(out.string()) +
                      " '─юъєьхэЄ√/╬Єў╕Є чр ьрщ.txt'"))
                  .exitCode,
              0);
    EXPECT_TRUE(fs::exists(out / "─юъєьхэЄ√" / "╬Єў╕Є чр ьрщ.txt"));
    EXPECT_FALSE(fs::exists(out / "╘юЄюуЁрЇшш"));
    // The same output folder serves again: names read as Windows-1251 differ from the CP866 ones,
    // so the two runs don't collide.
    EXPECT_EQ(run(cli("extract " + shellQuote(archive.string()) + " " + shellQuote(out.string()))).exitCode, 0);
    EXPECT_TRUE(fs::exists(out / "Документы" / "Отчёт за май.txt"));
    EXPECT_TRUE(fs::exists(out / "Фотографии" / "отпуск.jpg"));
}

TEST_F(NameEncodingOption, UnknownCodePageIsAUsageError)
{
    for (const char* command : {"list", "test"}) {
        const CommandResult r = run(cli(std::string(command) + " -O no-such-code-page " + shellQuote(archive.string())));
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_NE(r.output.find("unknown character set 'no-such-code-page' for -O"), std::string::npos) << r.output;
    }
    // A known character set is accepted even though these names weren't written in it.
    EXPECT_EQ(run(cli("test -O Big5 " + shellQuote(archive.string()))).exitCode, 0);
}

} // namespace
} // namespace quorvane::test
