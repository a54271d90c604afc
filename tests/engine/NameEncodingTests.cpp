// Names stored in a code page (no UTF-8 flag): the code page guessed from all of an
// archive's names, the one chosen instead (NameEncoding), the names listed, matched and
// extracted in UTF-8, bytes the code page does not define written "#XX", and the archive's
// own bytes left as they are.

#include "NameOnlyZip.h"
#include "ReadTestSupport.h"
#include "names/NameDecoding.h"
#include "names/NameScore.h"

#include <algorithm>

namespace quorvane::test {
namespace {

// Tables pair the raw bytes of names with the UTF-8 text they stand for, and the tests check that
// the engine gets from one to the other. The first group writes archives that hold little but
// names and goes through the engine: listing, statistics, extraction, matching and deletion, with
// the page guessed or chosen. The second group leaves archives out and drives the parts directly:
// every name is added to an EncodingGuess, its result names a page, and a NameDecoder for that
// page turns the bytes into text. The last tests check single conversions and the spelling of page
// names.
struct Name {
    std::string stored;     // the bytes in the archive
    std::string readable;   // what they say, in UTF-8
};

// One row is one archive or one set: all its names are in the same page, because the guess is made
// from them together. The type serves both the archive tests and the tests of the guess alone.
struct CodePageCase {
    const char* label;
    const char* codePage;   // the guess the engine must make
    std::vector<Name> names;
};

// Lets a failed test show the row's label instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const CodePageCase& c) { return out << c.label; }

// ChosenCodePage takes the Windows-1251 row by its index, 1, so new rows belong after it. A
// literal is split where a hex digit follows an escape, since \x takes in every hex digit after
// it: "\x8b" "c" is two bytes, while "\x8bc" would be a single value too large for a char.
const CodePageCase kCodePages[] = {
    {"Cp866", "CP866",
     {{"\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb/", "Документы/"},
      {"\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb/\x8e\xe2\xe7\xf1\xe2 \xa7\xa0 \xac\xa0\xa9.txt", "Документы/Отчёт за май.txt"},
      {"\x94\xae\xe2\xae\xa3\xe0\xa0\xe4\xa8\xa8/\xae\xe2\xaf\xe3\xe1\xaa.jpg", "Фотографии/отпуск.jpg"}}},
    {"Windows1251", "Windows-1251",
     {{"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/", "Документы/"},
      {"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/\xce\xf2\xf7\xb8\xf2 \xe7\xe0 \xec\xe0\xe9.txt", "Документы/Отчёт за май.txt"},
      {"\xd4\xee\xf2\xee\xe3\xf0\xe0\xf4\xe8\xe8/\xee\xf2\xef\xf3\xf1\xea.jpg", "Фотографии/отпуск.jpg"}}},
    // "表" is 0x95 0x5C: its second byte is no folder separator.
    {"ShiftJis", "Shift-JIS",
     {{"\x90" "V\x82\xb5\x82\xa2\x83" "t\x83" "H\x83\x8b\x83_/", "新しいフォルダ/"},
      {"\x90" "V\x82\xb5\x82\xa2\x83" "t\x83" "H\x83\x8b\x83_/\x89\xef\x8b" "c\x82\xcc\x8e\x91\x97\xbf.docx",
       "新しいフォルダ/会議の資料.docx"},
      {"\x8e\xca\x90^/\x93\x8c\x8b\x9e\x97\xb7\x8d" "s.jpg", "写真/東京旅行.jpg"},
      {"\x95\x5c\x8c" "v\x8e" "Z.xls", "表計算.xls"}}},
    {"Gbk", "GB18030",
     {{"\xce\xc4\xb5\xb5/", "文档/"},
      {"\xce\xc4\xb5\xb5/\xbb\xe1\xd2\xe9\xbc\xc7\xc2\xbc.txt", "文档/会议记录.txt"},
      {"\xd5\xd5\xc6\xac/\xc2\xc3\xd3\xce.jpg", "照片/旅游.jpg"}}},
    {"Big5", "Big5",
     {{"\xa4\xe5\xa5\xf3/", "文件/"},
      {"\xa4\xe5\xa5\xf3/\xb7|\xc4\xb3\xb0" "O\xbf\xfd.txt", "文件/會議記錄.txt"},
      {"\xb7\xd3\xa4\xf9/\xae\xc8\xb9" "C.jpg", "照片/旅遊.jpg"}}},
    {"Cp437BoxDrawing", "CP437",
     {{"\xc9\xcd\xcd\xbb.txt", "╔══╗.txt"},
      {"\xb3" "menu\xb3/", "│menu│/"},
      {"\xc0\xc4\xd9 box.txt", "└─┘ box.txt"}}},
};

// Passes on the stored bytes only and sets no flags, so nothing in the archive tells which page
// the names are in. The readable text stays behind in the table as the expected result.
std::vector<NameOnlyEntry> entriesOf(const std::vector<Name>& names)
{
    std::vector<NameOnlyEntry> entries;
    for (const Name& n : names)
        entries.push_back({n.stored});
    return entries;
}

// Writes one archive for each row, in a temporary directory of its own, so the extraction of one
// test cannot be mistaken for that of another.
class CodePageNames : public ::testing::TestWithParam<CodePageCase> {
protected:
    void SetUp() override { writeFile(archive, nameOnlyZip(entriesOf(GetParam().names))); }
    // The engine belongs to the caller, so after the listing the test can still ask it for the
    // guess and for the stored names in r.listed.
    std::vector<std::string> listedNames(RecordingEngine& r)
    {
        r.engine.ZipFileName = archive.string();
        EXPECT_EQ(r.engine.List(), engine::ZR_OK);
        std::vector<std::string> names;
        for (const auto& s : r.listed)
            names.push_back(s.FileName);
        return names;
    }
    // Declared before archive, whose initializer uses it; members are initialized in the order of
    // their declaration.
    TempDir work;
    fs::path archive = work / "names.zip";
};

TEST_P(CodePageNames, AreGuessedAndListedInUtf8WithTheirStoredBytes)
{
    RecordingEngine r;
    const std::vector<std::string> names = listedNames(r);
    EXPECT_EQ(r.engine.GuessedNameEncoding(), GetParam().codePage);
    // Stops the test on a wrong count, as the loop below indexes both the table and r.listed.
    ASSERT_EQ(names.size(), GetParam().names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], GetParam().names[i].readable);
        // Decoding must not replace the raw bytes: both forms of a name are reported side by side.
        EXPECT_EQ(r.listed[i].StoredName, GetParam().names[i].stored);
    }
}

TEST_P(CodePageNames, AreExtractedUnderTheirUtf8Names)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    // Folders are checked too: a name such as "Документы/" ends in a slash and is found only if it
    // was made as a directory.
    for (const Name& n : GetParam().names)
        EXPECT_TRUE(fs::exists(work / "out" / n.readable)) << n.readable;
}

TEST_P(CodePageNames, AreFoundByTheirReadableName)
{
    // The last name of each row is a file. In the Shift-JIS row it is "表計算.xls", whose stored
    // bytes contain 0x5C, so matching must work on the decoded name and not on the bytes.
    const Name& asked = GetParam().names.back();
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    r.engine.FilesToProcess = {asked.readable};
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    // The other names of the archive must not match as well.
    ASSERT_EQ(r.extracted.size(), 1u);
    EXPECT_EQ(r.extracted[0].FileName, asked.readable);
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageNames, ::testing::ValuesIn(kCodePages),
                         [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.label); });

// Windows-1251 names read as CP866, as the user may choose.
const std::vector<std::string> k1251AsCp866 = {"─юъєьхэЄ√/", "─юъєьхэЄ√/╬Єў╕Є чр ьрщ.txt", "╘юЄюуЁрЇшш/юЄяєёъ.jpg"};

// Uses the Windows-1251 names, whose CP866 readings stand in k1251AsCp866 in the same order. Every
// byte of them has a character in CP866, so the wrong page gives odd but complete names without
// escapes.
class ChosenCodePage : public ::testing::Test {
protected:
    void SetUp() override { writeFile(archive, nameOnlyZip(entriesOf(kCodePages[1].names))); }
    TempDir work;
    fs::path archive = work / "names.zip";
};

TEST_F(ChosenCodePage, ReadsTheNamesInsteadOfTheGuessWhichIsStillTold)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    // The choice is set before List, so the names reach the events already read in that page.
    r.engine.NameEncoding = "CP866";
    ASSERT_EQ(r.engine.List(), engine::ZR_OK);
    ASSERT_EQ(r.listed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(r.listed[i].FileName, k1251AsCp866[i]);
    // The choice changes how names are read but not what is guessed, so a window can still offer
    // the guess.
    EXPECT_EQ(r.engine.GuessedNameEncoding(), "Windows-1251");
    // The window's way: count, then each entry's statistics.
    EXPECT_EQ(r.engine.GetEntryCount(), 3);
    engine::TZipFileStats stats;
    ASSERT_TRUE(r.engine.GetEntryStats(2, stats));
    EXPECT_EQ(stats.FileName, k1251AsCp866[2]);
    // The setting changes on the same engine with no new List, and the very next statistics must
    // follow it. A decoded name kept from before the change would fail here.
    r.engine.NameEncoding = "";
    ASSERT_TRUE(r.engine.GetEntryStats(2, stats));
    EXPECT_EQ(stats.FileName, "Фотографии/отпуск.jpg");
}

TEST_F(ChosenCodePage, NamesExtractionAndMatching)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    r.engine.NameEncoding = "cp866";   // case does not matter
    // The name is asked for as the chosen page shows it, so matching has to decode with that page
    // and not with the guess.
    r.engine.FilesToProcess = {k1251AsCp866[1]};
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    // The file on disk also gets the name of the chosen page, odd as it looks.
    EXPECT_TRUE(fs::exists(work / "out" / k1251AsCp866[1]));
    EXPECT_EQ(r.extracted.size(), 1u);
}

// Deleting one entry rewrites the archive while a wrong page is chosen. If the decoded names were
// written back instead of the stored bytes, the two entries that stay would be spoilt.
TEST_F(ChosenCodePage, NeverChangesTheArchivesNames)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.NameEncoding = "CP866";
    r.engine.FilesToProcess = {k1251AsCp866[2]};
    ASSERT_EQ(r.engine.Delete(), engine::ZR_OK);
    const std::string written = readFile(archive);
    const std::vector<Name>& names = kCodePages[1].names;
    // Compares whole files: the result must equal, byte for byte, an archive made afresh from the
    // first two names.
    EXPECT_EQ(written, nameOnlyZip(entriesOf({names[0], names[1]})));
}

TEST(NameEncoding, Utf8NamesAndPlainAsciiAreLeftAlone)
{
    TempDir work;
    const fs::path archive = work / "utf8.zip";
    // 0x0800 is the general purpose flag that marks a name as UTF-8. Only the first entry has it;
    // the second needs none, since ASCII bytes read the same in CP866.
    writeFile(archive, nameOnlyZip({{"Отчёт.txt", 0x0800}, {"plain.txt"}}));
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.NameEncoding = "CP866";
    ASSERT_EQ(r.engine.List(), engine::ZR_OK);
    ASSERT_EQ(r.listed.size(), 2u);
    EXPECT_EQ(r.listed[0].FileName, "Отчёт.txt");
    EXPECT_EQ(r.listed[1].FileName, "plain.txt");
    EXPECT_EQ(r.engine.GuessedNameEncoding(), "");
}

TEST(NameEncoding, OneAccentedNameIsReadInCp437)
{
    TempDir work;
    const fs::path archive = work / "cv.zip";
    // 0x82 is "é" in CP437 and also in CP850, so a single name cannot tell the two apart and CP437
    // is expected. In Windows-1252 the same byte is a low quotation mark.
    writeFile(archive, nameOnlyZip({{"r\x82sum\x82.txt"}}));
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), engine::ZR_OK);
    EXPECT_EQ(r.engine.GuessedNameEncoding(), "CP437");
    EXPECT_EQ(r.listed.at(0).FileName, "résumé.txt");
}

TEST(NameEncoding, BytesTheCodePageLacksAreExtractedEscaped)
{
    TempDir work;
    const fs::path archive = work / "odd.zip";
    // Shift-JIS defines neither 0x80 nor 0xFF, and a lead byte at the end is cut short.
    writeFile(archive, nameOnlyZip({{"\x95\x5c\x80.txt"}, {"x\xff" "y.txt"}, {"end\x82"}}));
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    r.engine.NameEncoding = "Shift-JIS";
    // Undefined bytes are no error: extraction still reports success.
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    // 0x95 0x5C is taken as one character before 0x80 is escaped, so the 0x5C neither splits the
    // path nor appears as a backslash.
    EXPECT_TRUE(fs::exists(work / "out" / "表#80.txt"));
    EXPECT_TRUE(fs::exists(work / "out" / "x#FFy.txt"));
    // The lead byte has no second byte to pair with and is escaped alone.
    EXPECT_TRUE(fs::exists(work / "out" / "end#82"));
}

// Sets of names as people write them, each stored in the page its tool used: the guess
// reads each set in that page (a set that reads the same in CP437, as French in CP850 does,
// is CP437's).
const CodePageCase kNameSets[] = {
    {"FrenchCp437", "CP437",
     {{"caf\x82.txt", "café.txt"},
      {"R\x82sum\x82.doc", "Résumé.doc"},
      {"No\x89l/cr\x8ame br\x96l\x82" "e.txt", "Noël/crème brûlée.txt"},
      {"Voil\x85.pdf", "Voilà.pdf"},
      {"gar\x87on.jpg", "garçon.jpg"}}},
    {"SpanishCp437", "CP437",
     {{"se\xa4or.txt", "señor.txt"},
      {"A\xa4o nuevo/Ni\xa4o.jpg", "Año nuevo/Niño.jpg"},
      {"canci\xa2n.mp3", "canción.mp3"},
      {"\xa5" "and\xa3.txt", "Ñandú.txt"}}},
    {"GermanCp437", "CP437",
     {{"Gr\x94\xe1" "e/\xa5" "and\xa3.txt", "Größe/Ñandú.txt"},
      {"\x9a" "bersicht/M\x81ller.doc", "Übersicht/Müller.doc"},
      {"Stra\xe1" "e.pdf", "Straße.pdf"},
      {"\x8epfel.txt", "Äpfel.txt"}}},
    {"PortugueseCp850", "CP850",
     {{"A\x87\xc6o.doc", "Ação.doc"},
      {"Informa\x87\xe4" "es/S\xc6o Paulo.txt", "Informações/São Paulo.txt"},
      {"Li\x87\xc6o.pdf", "Lição.pdf"},
      {"\xd6ndice.txt", "Índice.txt"}}},
    {"CzechCp852", "CP852",
     {{"P\xfd\xa1li\xe7 \xa7lu\x9cou\x9fk\xec k\x85\xe5.txt", "Příliš žluťoučký kůň.txt"},
      {"Dokumenty/Smlouva \x9f. 5.doc", "Dokumenty/Smlouva č. 5.doc"},
      {"\xe9\x9f" "etnictv\xa1.xls", "Účetnictví.xls"}}},
    {"PolishCp852", "CP852",
     {{"Za\xbe\xa2\x88\x86 g\xa9\x98l\xa5 ja\xab\xe4.txt", "Zażółć gęślą jaźń.txt"},
      {"\x9d\xa2" "d\xab/Krak\xa2w.jpg", "Łódź/Kraków.jpg"},
      {"Dokumenty/Umowa.pdf", "Dokumenty/Umowa.pdf"}}},
    {"RussianCp866", "CP866",
     {{"\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb/", "Документы/"},
      {"\x84\xae\xaa\xe3\xac\xa5\xad\xe2\xeb/\x8e\xe2\xe7\xf1\xe2 \xa7\xa0 \xac\xa0\xa9.txt", "Документы/Отчёт за май.txt"},
      {"\x94\xae\xe2\xae\xa3\xe0\xa0\xe4\xa8\xa8/\xae\xe2\xaf\xe3\xe1\xaa.jpg", "Фотографии/отпуск.jpg"}}},
    {"GreekCp737", "CP737",
     {{"\xeb\x9a\x9a\xa8\x98\xad\x98/\x80\xa4\x98\xad\xa6\xa8\xe1.txt", "Έγγραφα/Αναφορά.txt"},
      {"\x94\xe0\xab\xa6\x9a\xa8\x98\xad\xe5\x9c\xaa/\x9b\xa0\x98\xa1\xa6\xa7\xe2\xaa.jpg", "Φωτογραφίες/διακοπές.jpg"}}},
    {"JapaneseShiftJis", "Shift-JIS",
     {{"\x90V\x82\xb5\x82\xa2\x83t\x83H\x83\x8b\x83_/\x89\xef\x8b" "c\x82\xcc\x8e\x91\x97\xbf.docx", "新しいフォルダ/会議の資料.docx"},
      {"\x8e\xca\x90^/\x93\x8c\x8b\x9e\x97\xb7\x8ds.jpg", "写真/東京旅行.jpg"},
      {"\x95\x5c\x8cv\x8eZ.xls", "表計算.xls"}}},
    {"ChineseGbk", "GB18030",
     {{"\xce\xc4\xb5\xb5/\xbb\xe1\xd2\xe9\xbc\xc7\xc2\xbc.txt", "文档/会议记录.txt"},
      {"\xd5\xd5\xc6\xac/\xc2\xc3\xd3\xce.jpg", "照片/旅游.jpg"},
      {"\xd0\xc2\xbd\xa8\xce\xc4\xbc\xfe\xbc\xd0/\xb1\xa8\xb8\xe6.doc", "新建文件夹/报告.doc"}}},
    {"ChineseBig5", "Big5",
     {{"\xa4\xe5\xa5\xf3/\xb7|\xc4\xb3\xb0O\xbf\xfd.txt", "文件/會議記錄.txt"},
      {"\xb7\xd3\xa4\xf9/\xae\xc8\xb9" "C.jpg", "照片/旅遊.jpg"},
      {"\xb7s\xb8\xea\xae\xc6\xa7\xa8/\xb3\xf8\xa7i.doc", "新資料夾/報告.doc"}}},
    {"KoreanUhc", "EUC-KR",
     {{"\xb9\xae\xbc\xad/\xba\xb8\xb0\xed\xbc\xad.hwp", "문서/보고서.hwp"},
      {"\xbb\xe7\xc1\xf8/\xbf\xa9\xc7\xe0.jpg", "사진/여행.jpg"},
      {"\xbb\xf5 \xc6\xfa\xb4\xf5/\xc8\xb8\xc0\xc7\xb7\xcf.txt", "새 폴더/회의록.txt"}}},
    {"FrenchWindows1252", "Windows-1252",
     {{"caf\xe9.txt", "café.txt"},
      {"R\xe9sum\xe9.doc", "Résumé.doc"},
      {"No\xebl/cr\xe8me br\xfbl\xe9" "e.txt", "Noël/crème brûlée.txt"}}},
    {"GermanWindows1252", "Windows-1252",
     {{"Gr\xf6\xdf" "e.txt", "Größe.txt"},
      {"\xdc" "bersicht/M\xfcller.doc", "Übersicht/Müller.doc"},
      {"Stra\xdf" "e.pdf", "Straße.pdf"}}},
    {"CzechWindows1250", "Windows-1250",
     {{"P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2.txt", "Příliš žluťoučký kůň.txt"},
      {"\xda\xe8" "etnictv\xed.xls", "Účetnictví.xls"}}},
    {"RussianWindows1251", "Windows-1251",
     {{"\xc4\xee\xea\xf3\xec\xe5\xed\xf2\xfb/\xce\xf2\xf7\xb8\xf2 \xe7\xe0 \xec\xe0\xe9.txt", "Документы/Отчёт за май.txt"},
      {"\xd4\xee\xf2\xee\xe3\xf0\xe0\xf4\xe8\xe8/\xee\xf2\xef\xf3\xf1\xea.jpg", "Фотографии/отпуск.jpg"}}},
    {"GreekWindows1253", "Windows-1253",
     {{"\xb8\xe3\xe3\xf1\xe1\xf6\xe1/\xc1\xed\xe1\xf6\xef\xf1\xdc.txt", "Έγγραφα/Αναφορά.txt"},
      {"\xd6\xf9\xf4\xef\xe3\xf1\xe1\xf6\xdf\xe5\xf2/\xe4\xe9\xe1\xea\xef\xf0\xdd\xf2.jpg", "Φωτογραφίες/διακοπές.jpg"}}},
    {"OneShortNameCp437", "CP437",
     {{"caf\x82.txt", "café.txt"}}},
    {"OneAccentAmongAsciiCp437", "CP437",
     {{"readme.txt", "readme.txt"},
      {"setup.exe", "setup.exe"},
      {"docs/manual.pdf", "docs/manual.pdf"},
      {"docs/R\x82sum\x82.pdf", "docs/Résumé.pdf"}}},
    {"OneAccentAmongAsciiWindows1252", "Windows-1252",
     {{"readme.txt", "readme.txt"},
      {"setup.exe", "setup.exe"},
      {"docs/R\xe9sum\xe9.pdf", "docs/Résumé.pdf"}}},
    {"BoxDrawingCp437", "CP437",
     {{"\xc9\xcd\xcd\xbb.txt", "╔══╗.txt"},
      {"\xb3menu\xb3/", "│menu│/"},
      {"\xc0\xc4\xd9 box.txt", "└─┘ box.txt"}}},
};

// Adds each name to the guess and returns all of them joined, so that a whole set can be decoded
// and scored at once. The newline after each name keeps a lead byte at the end of one from pairing
// with the first byte of the next.
std::string sampleOf(const std::vector<Name>& names, engine::names::EncodingGuess& guess)
{
    std::string sample;
    for (const Name& n : names) {
        guess.add(n.stored);
        sample += n.stored + "\n";
    }
    return sample;
}

// Holds no state: these tests need neither an archive nor an engine.
class NameSetGuess : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(NameSetGuess, ReadsEachNameAsWritten)
{
    engine::names::EncodingGuess guess;
    // Every name must be added before result() is asked; the joined sample is not needed here.
    sampleOf(GetParam().names, guess);
    const std::string page = guess.result();
    EXPECT_EQ(page, GetParam().codePage);
    engine::names::NameDecoder decoder(page);
    // The right page name is not enough: the decoder made from it must also give back each name
    // exactly as the table has it.
    for (const Name& n : GetParam().names)
        EXPECT_EQ(decoder.decode(n.stored), n.readable);
}

INSTANTIATE_TEST_SUITE_P(Table, NameSetGuess, ::testing::ValuesIn(kNameSets),
                         [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.label); });

// Whatever the bytes, the guess never reads worse than CP437 would: names of the table read
// in a page other than their own, and bytes of no page at all.
TEST(NameEncoding, AWrongGuessNeverReadsWorseThanCp437)
{
    std::vector<std::vector<Name>> sets;
    for (const CodePageCase& c : kNameSets)
        sets.push_back(c.names);
    // A fixed seed and plain arithmetic that wraps at 32 bits give the same noise in every run and
    // on every platform.
    uint32_t seed = 12345;
    for (int s = 0; s < 200; ++s) {
        std::vector<Name> noise;
        // One to four names in a set, each of 3 to 14 bytes, so short samples with little to go on
        // are covered too.
        for (int n = 0; n < 1 + s % 4; ++n) {
            std::string name;
            for (int i = 0; i < 3 + (s + n) % 12; ++i) {
                seed = seed * 1103515245u + 12345u;
                // About a third of the bytes are letters a to z, the others 0x80 to 0xFF. The
                // first step makes the seed 3554416254; its upper half, 54236, leaves 2 when
                // divided by 3, so the byte is 0x80 + 103 = 0xE7.
                const auto byte = static_cast<char>((seed >> 16) % 3 == 0 ? 'a' + (seed >> 8) % 26 : 0x80 + (seed >> 4) % 128);
                name += byte;
            }
            // Noise has no right reading; only the stored half is used in this test.
            noise.push_back({name, ""});
        }
        sets.push_back(noise);
    }
    for (const auto& names : sets) {
        engine::names::EncodingGuess guess;
        const std::string sample = sampleOf(names, guess);
        const std::string page = guess.result();
        // Decodes the whole sample in the named page and scores the text; a higher score is a
        // worse reading. The guess and CP437 are both measured on the same bytes, so the two
        // scores can be compared.
        const auto oddness = [&](const std::string& name) {
            bool escaped = false;
            const std::string text = engine::names::NameDecoder(name).decode(sample, &escaped);
            // A page that lacks some of the bytes must not win the guess. CP437 gives a character
            // to every byte value, so it passes for any sample.
            EXPECT_FALSE(escaped) << name << " was guessed for bytes it does not define";
            std::string charset;
            // The scoring takes the charset name, while the guess gives the display name, so the
            // one is looked up from the other.
            for (const auto& p : engine::names::commonCodePages())
                if (name == p.name)
                    charset = p.charset;
            return engine::names::oddnessOf(sample, text, charset);
        };
        // Equal scores are allowed, as they must be whenever the guess is CP437 itself.
        EXPECT_LE(oddness(page), oddness("CP437")) << page << " for " << names.front().stored;
    }
}

// One conversion by the decoder alone: the page asked for, the raw bytes, the text expected and
// whether a byte had to be escaped.
struct DecodeCase {
    const char* label;
    const char* encoding;
    std::string raw;
    std::string text;
    bool escaped;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.label; }

// The same byte in several pages shows that the name given is really used: 0xE9 is "Ú" in CP850
// but "é" in Windows-1252 and ISO-8859-1. The rows with true hold a byte the page does not define,
// 0x98 in Windows-1251, and a Big5 lead byte with nothing after it. The last row shows that an
// unknown page name is no error but is read as CP437.
const DecodeCase kDecodes[] = {
    {"Cp437", "CP437", "\xc9\xcd\xbb \x82", "╔═╗ é", false},
    {"Cp850", "CP850", "\xd2\xe9", "ÊÚ", false},
    {"Cp852", "CP852", "\xa6\xd8", "Žě", false},
    {"Windows1250", "Windows-1250", "\x8a\xe8", "Šč", false},
    {"Windows1252", "Windows-1252", "\x80\xe9", "€é", false},
    {"Iso88591", "ISO-8859-1", "\xe9", "é", false},
    {"Iso88592", "ISO-8859-2", "\xb1\xb9", "ąš", false},
    {"Iso88595", "ISO-8859-5", "\xbf\xe0", "Пр", false},
    {"EucKr", "EUC-KR", "\xb9\xae\xbc\xad", "문서", false},
    {"Windows1251Gap", "Windows-1251", "a\x98" "b", "a#98b", true},
    {"Big5CutShort", "Big5", "\xa4", "#A4", true},
    {"AnyIconvCharset", "KOI8-R", "\xf0\xd2", "Пр", false},
    {"UnknownIsCp437", "no-such-code-page", "\x82", "é", false},
};

class NameDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(NameDecoding, ConvertsToUtf8AndEscapesWhatItCannot)
{
    engine::names::NameDecoder decoder(GetParam().encoding);
    // Starts as false, so the rows that expect an escape pass only if decode sets it.
    bool escaped = false;
    EXPECT_EQ(decoder.decode(GetParam().raw, &escaped), GetParam().text);
    EXPECT_EQ(escaped, GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Table, NameDecoding, ::testing::ValuesIn(kDecodes),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

// Aliases and other letter cases of a page must all lead to one spelling, because guesses and
// choices are compared as strings. A name such as KOI8-R, which has no other spelling here, comes
// back as it is.
TEST(NameEncoding, CanonicalNames)
{
    using engine::names::canonicalEncoding;
    EXPECT_EQ(canonicalEncoding("windows-1251"), "Windows-1251");
    EXPECT_EQ(canonicalEncoding("CP1251"), "Windows-1251");
    EXPECT_EQ(canonicalEncoding("SJIS"), "Shift-JIS");
    // GB18030 covers all of GBK, so names in either are handled under the wider page.
    EXPECT_EQ(canonicalEncoding("gbk"), "GB18030");
    EXPECT_EQ(canonicalEncoding("IBM866"), "CP866");
    EXPECT_EQ(canonicalEncoding("KOI8-R"), "KOI8-R");
    // An unknown name is recognized as such here, although NameDecoder still accepts it and reads
    // it as CP437.
    EXPECT_EQ(canonicalEncoding("no-such-code-page"), "");
    EXPECT_EQ(canonicalEncoding(""), "");
    // Ties the two lists together: the charset of every common page must lead back to its display
    // name, so a page added to commonCodePages has to be known to canonicalEncoding as well.
    for (const auto& page : engine::names::commonCodePages())
        EXPECT_EQ(canonicalEncoding(page.charset), page.name) << page.charset;
}

} // namespace
} // namespace quorvane::test
