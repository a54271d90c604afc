// A viewed copy changed by its program is put back into its entry after a question, or
// offered to be saved elsewhere when the archive is no longer as it was.

#include "ScriptedBoxesFixture.h"

#include "EditedCopies.h"
#include "TextViewer.h"

#include "read/ArchiveReader.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <cstdio>

namespace quorvane::test {
namespace {

// Follows an edited copy from the viewer back to the archive. A test opens an archive made by zip
// or 7zz, views an entry so that a copy is written, and changes that copy as an editor would. The
// window's EditedCopies notices the change and asks once it has settled. Answers are queued
// beforehand, because the question comes up inside the event loop while the test waits. The
// archive is then read back with the engine's reader. The settle time is static, so TearDown must
// restore it for later tests.
constexpr const char* kPassword = "pass word";

// Stands in for the desktop's opener: the viewer is the test's scripted editor.
class Opener : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Qt calls this by name through the meta-object system, so it has to stay a slot taking a
    // QUrl, and the generated moc file has to be included at the end of this source.
    void openUrl(const QUrl& url) { opened << url.toLocalFile(); }
};

enum class Encryption { None, Aes128, Traditional };
// Renaming over the copy matters to anything that watches the file: the path stays the same, but
// the file first watched is replaced by another.
enum class Editor { WritesInPlace, RenamesOver };
enum class Meanwhile { Nothing, ArchiveChanged, ArchiveClosed };

struct EditCase {
    const char* name;
    Encryption encryption;
    const char* entry;     // the entry viewed and edited
    Meanwhile meanwhile;   // what happens to the archive between View and the edit
    int edits;             // edits in a row, each answered Yes
    Editor editor;
};

std::string caseName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }
// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditBackTest : public ScriptedBoxesTest {
protected:
    void SetUp() override
    {
        ScriptedBoxesTest::SetUp();
        // Twenty milliseconds instead of the 400 that TearDown puts back, so that waiting for a
        // question stays short.
        TEditedCopies::setSettleMs(20);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");
        fs::create_directories(dir / "tmp");
        window().Settings.TempFolder = qs(dir / "tmp");
        window().Settings.LastDirectory = qs(dir.path());
    }
    void TearDown() override
    {
        // The handler points at the fixture's own opener, so it has to be unregistered before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // findChildren returns a list of its own, so deleting a viewer does not change the list
        // being walked.
        for (TTextViewer* viewer : window().findChildren<TTextViewer*>())
            delete viewer;
        ScriptedBoxesTest::TearDown();
        TEditedCopies::setSettleMs(400);
    }

    // data.zip with a.txt, docs/b.txt and c.txt, made by a peer with the encryption asked for.
    fs::path makeArchive(Encryption encryption)
    {
        const fs::path src = dir / "src";
        fs::create_directories(src / "docs");
        writeFile(src / "a.txt", "alpha");
        writeFile(src / "docs" / "b.txt", "beta");
        writeFile(src / "c.txt", "gamma");
        const fs::path zip = dir / "work" / "data.zip";
        // The command changes into src first, which gives the entries relative names such as
        // docs/b.txt.
        std::string command = "cd " + shellQuote(src.string()) + " && ";
        switch (encryption) {
        case Encryption::None: command += "zip -q -X " + shellQuote(zip.string()); break;
        case Encryption::Traditional: command += "zip -q -X -P " + shellQuote(kPassword) + " " + shellQuote(zip.string()); break;
        case Encryption::Aes128:
            command += "7zz a -bd -tzip -mem=AES128 -p" + shellQuote(kPassword) + " " + shellQuote(zip.string());
            break;
        }
        const auto r = run(command + " a.txt docs/b.txt c.txt");
        // ASSERT macros need a function returning void, so a failure is only recorded here and the
        // caller still gets the path.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return zip;
    }

    // Views the entry and returns its copy.
    fs::path view(const QString& entry, bool typePasswordToo)
    {
        // The password has to be queued before the click that needs it.
        if (typePasswordToo)
            typePassword(kPassword);
        selectPaths({entry});
        window().SpdBtnView1Click();
        EXPECT_FALSE(window().TempFiles.isEmpty());
        // The newest copy is the last one in TempFiles; an empty path tells the caller that none
        // was made.
        return window().TempFiles.isEmpty() ? fs::path() : fs::path(window().TempFiles.last().toStdString());
    }

    // What an editor does when it saves.
    static void edit(const fs::path& copy, const std::string& text, Editor editor)
    {
        if (editor == Editor::WritesInPlace) {
            writeFile(copy, text);
            return;
        }
        // The text goes into a sibling file first, .#a.txt for a.txt, and is then renamed over the
        // copy. Keeping both in one folder keeps the rename within one file system, where it
        // replaces the copy in a single step.
        const fs::path saved = copy.parent_path() / (".#" + copy.filename().string());
        writeFile(saved, text);
        fs::rename(saved, copy);
    }

    // Waits for the window's next question about an edited copy (file system events are
    // handled by the event loop).
    bool waitForQuestion(int count)
    {
        // The count is a running total and not the number of new questions: after a second edit
        // the caller waits for 2. It gives up after ten seconds and returns false.
        return QTest::qWaitFor([&] { return window().EditedCopies->questionsAsked() >= count; }, 10000);
    }

    // Collects only confirmation boxes. The offer to save a copy elsewhere comes in another kind
    // of box, so the cases that expect it also expect this list to be empty.
    QStringList confirmations() const
    {
        QStringList texts;
        for (const PromptRequest& r : Prompts::asked())
            if (r.kind == RequestKind::Message && r.box == BoxKind::Confirmation)
                texts << r.text;
        return texts;
    }

    // The archive's entries as read back: name -> {content, AES strength, encrypted}.
    struct Entry {
        std::string content;
        int aesStrength = 0;
        bool encrypted = false;
    };
    // Keyed by the full entry name, so that two states of an archive are compared by name and not
    // by the position of the entries. An entry that cannot be read fails the test here.
    std::map<std::string, Entry> readBack(const fs::path& zip)
    {
        std::map<std::string, Entry> out;
        engine::read::ArchiveReader reader;
        EXPECT_EQ(reader.open(zip.string()), 0);
        for (const auto& e : reader.entries()) {
            std::vector<uint8_t> bytes;
            engine::TZipSkipReason why{};
            EXPECT_TRUE(reader.readWhole(e, e.encrypted() ? kPassword : "", bytes, why)) << e.name;
            out[e.name] = {std::string(bytes.begin(), bytes.end()), e.aesStrength, e.encrypted()};
        }
        return out;
    }

    Opener opener;
};

class EditBackCases : public EditBackTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditBackCases, TheEditedCopyGoesBackOrIsSavedElsewhere)
{
    const EditCase& c = GetParam();
    const fs::path zip = makeArchive(c.encryption);
    open(zip);
    // Taken before the entry is viewed, as the measure for what an update must leave alone.
    const auto before = readBack(zip);
    const fs::path copy = view(QString::fromUtf8(c.entry), c.encryption != Encryption::None);
    ASSERT_FALSE(copy.empty());
    clearAsked();

    const bool writable = c.meanwhile == Meanwhile::Nothing;
    if (c.meanwhile == Meanwhile::ArchiveChanged) {
        writeFile(dir / "src" / "new.txt", "added by another program");
        // The zip tool adds an entry without the window knowing. The viewed entry itself is
        // untouched, yet the archive is no longer the one the copy came from, and that is enough
        // to expect the offer to save elsewhere.
        ASSERT_EQ(run("cd " + shellQuote((dir / "src").string()) + " && zip -q " + shellQuote(zip.string()) + " new.txt")
                      .exitCode,
                  0);
    } else if (c.meanwhile == Meanwhile::ArchiveClosed) {
        window().FileCloseMnClick();
    }
    // Read after the step above, so that new.txt counts as part of the state that has to survive.
    const auto unchanged = readBack(zip);

    std::string text;
    for (int n = 1; n <= c.edits; ++n) {
        // Each text is one character longer than the one before: "edited 1!" has 9 characters and
        // "edited 2!!" has 10. Two saves in a row therefore differ in size as well as in content.
        text = "edited " + std::to_string(n) + std::string(size_t(n), '!');
        if (writable) {
            press(Answer::Yes);
        } else {
            press(Answer::Yes);                 // save it elsewhere
            pick(dir / ("saved" + std::to_string(n) + ".txt"));
        }
        edit(copy, text, c.editor);
        // Waiting inside the loop keeps the edits apart; without it two quick saves could settle
        // into a single question.
        ASSERT_TRUE(waitForQuestion(n)) << "no question after edit " << n;
    }
    // An answer left over means that a prompt the case expects never came.
    EXPECT_EQ(stepsLeft(), 0u);

    const auto after = readBack(zip);
    if (writable) {
        ASSERT_EQ(confirmations().size(), c.edits);
        EXPECT_EQ(confirmations().first(),
                  QStringLiteral("The file \"%1\" was changed. Update it in the archive?").arg(QString::fromUtf8(c.entry)));
        // The first prompt after the edit has to be the question itself, so an encrypted archive
        // must not ask for its password ahead of it.
        EXPECT_EQ(asked().first().checkBox, QStringLiteral("Do the same for the remaining files"));
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, entry] : before) {
            ASSERT_TRUE(after.count(name)) << name << " is gone";
            // Only the edited entry may differ, and it must hold the text of the last edit. The
            // encryption and its strength must be the same for every entry, the edited one
            // included.
            EXPECT_EQ(after.at(name).content, name == c.entry ? text : entry.content) << name;
            EXPECT_EQ(after.at(name).encrypted, entry.encrypted) << name;
            EXPECT_EQ(after.at(name).aesStrength, entry.aesStrength) << name;
        }
        EXPECT_TRUE(rowPaths().contains(QString::fromUtf8(c.entry)));
    } else {
        EXPECT_TRUE(confirmations().isEmpty());
        ASSERT_EQ(messages().size(), c.edits);   // the warning for each edit, no error
        EXPECT_TRUE(messages().first().contains(c.meanwhile == Meanwhile::ArchiveChanged ? "was changed by another program"
                                                                                         : "is no longer open"))
            << messages().first().toStdString();
        EXPECT_TRUE(messages().first().endsWith("Save the changed copy elsewhere?"));
        for (const auto& [name, entry] : unchanged)
            EXPECT_EQ(after.at(name).content, entry.content) << name;
        // Each edit was saved under its own number, so the file with the highest number holds the
        // last text.
        EXPECT_EQ(readFile(dir / ("saved" + std::to_string(c.edits) + ".txt")), text);
    }
}

// The cases with two edits check that a copy is still followed after its first update. With
// RenamesOver the file that was first written for the view no longer exists by then.
const EditCase kCases[] = {
    {"Plain", Encryption::None, "c.txt", Meanwhile::Nothing, 1, Editor::WritesInPlace},
    {"Aes128KeepsItsStrengthAndPassword", Encryption::Aes128, "a.txt", Meanwhile::Nothing, 1, Editor::WritesInPlace},
    {"TraditionalStaysTraditional", Encryption::Traditional, "c.txt", Meanwhile::Nothing, 1, Editor::RenamesOver},
    {"InAFolderKeepsItsFolders", Encryption::None, "docs/b.txt", Meanwhile::Nothing, 1, Editor::WritesInPlace},
    {"SavedByRenamingOver", Encryption::None, "a.txt", Meanwhile::Nothing, 1, Editor::RenamesOver},
    {"ArchiveChangedMeanwhileIsSavedElsewhere", Encryption::None, "a.txt", Meanwhile::ArchiveChanged, 1,
     Editor::WritesInPlace},
    {"ArchiveClosedIsSavedElsewhere", Encryption::None, "a.txt", Meanwhile::ArchiveClosed, 1, Editor::WritesInPlace},
    {"TwoEditsInARow", Encryption::None, "docs/b.txt", Meanwhile::Nothing, 2, Editor::WritesInPlace},
    {"TwoEditsInARowRenamingOver", Encryption::Aes128, "docs/b.txt", Meanwhile::Nothing, 2, Editor::RenamesOver},
};
INSTANTIATE_TEST_SUITE_P(Copies, EditBackCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(EditBackTest, NoLeavesTheArchiveAloneUntilTheCopyChangesAgain)
{
    const fs::path zip = makeArchive(Encryption::None);
    open(zip);
    const fs::path copy = view("a.txt", false);
    clearAsked();
    press(Answer::No);
    edit(copy, "first edit", Editor::WritesInPlace);
    ASSERT_TRUE(waitForQuestion(1));
    // The question has been counted and answered No by now, and the entry must still hold its
    // first content.
    EXPECT_EQ(readBack(zip).at("a.txt").content, "alpha");

    // Changed again: asked again.
    press(Answer::Yes);
    edit(copy, "second edit", Editor::WritesInPlace);
    ASSERT_TRUE(waitForQuestion(2));
    EXPECT_EQ(confirmations().size(), 2);
    EXPECT_EQ(readBack(zip).at("a.txt").content, "second edit");
}

TEST_F(EditBackTest, AChangeWhileAnOperationRunsIsAskedAboutWhenTheWindowIsIdle)
{
    const fs::path zip = makeArchive(Encryption::None);
    open(zip);
    const fs::path copy = view("c.txt", false);
    clearAsked();
    auto& w = window();
    // Puts the window in its busy state without running a real operation. The change must then be
    // held as pending, with no question asked.
    w.EnableControls(false);   // an operation runs
    edit(copy, "edited while busy", Editor::WritesInPlace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.EditedCopies->pendingCount() == 1; }, 10000));
    EXPECT_EQ(w.EditedCopies->questionsAsked(), 0);
    // Queued before the controls come back, since the held question may come up as soon as the
    // window is idle.
    press(Answer::Yes);
    w.EnableControls(true);
    ASSERT_TRUE(waitForQuestion(1));
    EXPECT_EQ(readBack(zip).at("c.txt").content, "edited while busy");
}

TEST_F(EditBackTest, AChangedCopyNotAnsweredForIsAskedAboutAtClose)
{
    const fs::path zip = makeArchive(Encryption::Traditional);
    open(zip);
    const fs::path copy = view("docs/b.txt", true);
    clearAsked();
    // Sixty seconds cannot run out within this test, so the question can only come from closing
    // the window. It is set before the edit so that the short time from SetUp does not apply to
    // it.
    TEditedCopies::setSettleMs(60000);   // the program closes before the change settles
    edit(copy, "edited just before closing", Editor::WritesInPlace);
    press(Answer::Yes);
    window().SaveSettingsonExit1->setChecked(false);
    window().close();
    EXPECT_EQ(confirmations().size(), 1);
    // The copy is removed on closing, so its text has to reach the archive before that; the checks
    // below show that it did, with the entry still encrypted.
    EXPECT_FALSE(fs::exists(copy));
    const auto after = readBack(zip);
    EXPECT_EQ(after.at("docs/b.txt").content, "edited just before closing");
    EXPECT_TRUE(after.at("docs/b.txt").encrypted);
}

TEST_F(EditBackTest, TheSameForTheRemainingFilesAnswersForEveryCopyChangedTogether)
{
    const fs::path zip = makeArchive(Encryption::None);
    open(zip);
    const fs::path a = view("a.txt", false);
    const fs::path c = view("c.txt", false);
    clearAsked();
    TEditedCopies::setSettleMs(60000);   // both are found at close, together
    edit(a, "new a", Editor::WritesInPlace);
    edit(c, "new c", Editor::WritesInPlace);
    // One answer is queued for two changed copies. The second argument ticks the box for the
    // remaining files, so a single confirmation has to cover both entries.
    press(Answer::Yes, true);
    window().SaveSettingsonExit1->setChecked(false);
    window().close();
    EXPECT_EQ(confirmations().size(), 1);
    const auto after = readBack(zip);
    EXPECT_EQ(after.at("a.txt").content, "new a");
    EXPECT_EQ(after.at("c.txt").content, "new c");
}

// No answer is queued here. Two views of the same entry without an edit must leave nothing to ask
// about, so one prompt of whatever kind at closing fails the test.
TEST_F(EditBackTest, ViewingTheEntryAgainIsNoEdit)
{
    const fs::path zip = makeArchive(Encryption::None);
    open(zip);
    view("a.txt", false);
    view("a.txt", false);
    clearAsked();
    window().SaveSettingsonExit1->setChecked(false);
    window().close();
    EXPECT_TRUE(asked().isEmpty());
}

} // namespace
} // namespace quorvane::test

#include "EditBackTest.moc"
