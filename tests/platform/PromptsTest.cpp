// The prompt seam: a script answers and every request is recorded; without a script
// the real message box is shown and its button comes back as the answer.

#include "Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvane::platform;

namespace {

// The script and the list of requests are static in Prompts and shared by all tests in the
// program, so they are reset around each test.
class PromptsTest : public ::testing::Test {
protected:
    void SetUp() override { Prompts::clearAsked(); }
    void TearDown() override
    {
        // Without this the script would go on answering in later tests, and
        // WithoutAScriptTheRealBoxAnswers would never see a box.
        Prompts::setScript(nullptr);
        Prompts::clearAsked();
    }
};

TEST_F(PromptsTest, ScriptAnswersAndEveryRequestIsRecorded)
{
    // Each kind fills only the reply field that its caller reads. The save request matches no
    // branch and gets the default reply, whose empty path list comes back as an empty string.
    Prompts::setScript([](const PromptRequest& r) {
        PromptReply reply;
        if (r.kind == RequestKind::Message)
            reply.answer = Answer::Yes;
        else if (r.kind == RequestKind::OpenFiles)
            reply.paths = {QStringLiteral("/a"), QStringLiteral("/b")};
        else if (r.kind == RequestKind::Dialog)
            reply.dialogResult = QDialog::Accepted;
        return reply;
    });
    EXPECT_EQ(Prompts::message(nullptr, BoxKind::Confirmation, {}, QStringLiteral("Sure?"), BoxButtons::YesNo),
              Answer::Yes);
    EXPECT_EQ(Prompts::openFiles(nullptr, QStringLiteral("Add Files"), QStringLiteral("/tmp"), QStringLiteral("All files (*)")),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_EQ(Prompts::saveFile(nullptr, QStringLiteral("New Archive"), {}, {}, QStringLiteral("ZIP")), QString())
        << "no paths means cancelled";
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Configuration"));
    // The script's dialogResult is the return value, so the test goes on without anyone closing
    // the dialog.
    EXPECT_EQ(Prompts::execDialog(&dialog), int(QDialog::Accepted));

    const auto& asked = Prompts::asked();
    // An ASSERT, because the entries are read by index below, in the order of the four calls
    // above.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0].kind, RequestKind::Message);
    EXPECT_EQ(asked[0].box, BoxKind::Confirmation);
    EXPECT_EQ(asked[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(asked[0].text, QStringLiteral("Sure?"));
    EXPECT_EQ(asked[1].directory, QStringLiteral("/tmp"));
    EXPECT_EQ(asked[2].defaultSuffix, QStringLiteral("ZIP"));
    // The record holds the address of the dialog, so it is only good while the dialog lives; here
    // both are in the same scope.
    EXPECT_EQ(asked[3].dialog, &dialog);
    EXPECT_EQ(asked[3].title, QStringLiteral("Configuration"));
}

TEST_F(PromptsTest, BoxesWithoutATitleTakeTheirKindsTitle)
{
    Prompts::setScript([](const PromptRequest&) { return PromptReply{}; });
    const std::pair<BoxKind, const char*> cases[] = {{BoxKind::Information, "Information"},
                                                     {BoxKind::Confirmation, "Confirm"},
                                                     {BoxKind::Warning, "Warning"},
                                                     {BoxKind::Error, "Error"}};
    // The title is left empty in each call, so the one found in the record was filled in from the
    // kind.
    for (const auto& [kind, title] : cases)
        Prompts::message(nullptr, kind, {}, QStringLiteral("x"), BoxButtons::Ok);
    Prompts::message(nullptr, BoxKind::Error, QStringLiteral("Own"), QStringLiteral("x"), BoxButtons::Ok);
    ASSERT_EQ(Prompts::asked().size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Prompts::asked()[i].title, QString::fromLatin1(cases[i].second));
    EXPECT_EQ(Prompts::asked()[4].title, QStringLiteral("Own"));
}

// Presses the named button of the message box once it is up.
void pressWhenShown(QMessageBox::StandardButton which, QString* seenText, QString* seenTitle)
{
    // The timer has to be started before Prompts::message, which blocks until the box closes; it
    // fires in the box's own event loop. The lambda copies the two pointers, so the strings they
    // point to must live until message returns.
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        // Text and title are copied before the click, since the click closes the box and lets
        // message return.
        box->button(which)->click();
    });
}

TEST_F(PromptsTest, WithoutAScriptTheRealBoxAnswers)
{
    const std::pair<BoxButtons, QMessageBox::StandardButton> cases[] = {
        {BoxButtons::YesNoAbort, QMessageBox::Abort},
        {BoxButtons::OkCancel, QMessageBox::Cancel},
        {BoxButtons::YesNo, QMessageBox::No},
    };
    // Matched to cases by index. The three answers differ, so one fixed answer could not pass.
    const Answer expected[] = {Answer::Abort, Answer::Cancel, Answer::No};
    for (int i = 0; i < 3; ++i) {
        QString text, title;
        pressWhenShown(cases[i].second, &text, &title);
        EXPECT_EQ(Prompts::message(nullptr, BoxKind::Warning, {}, QStringLiteral("<b>plain</b>"), cases[i].first),
                  expected[i]);
        EXPECT_EQ(text, QStringLiteral("<b>plain</b>"));
        EXPECT_EQ(title, QStringLiteral("Warning"));
    }
    EXPECT_EQ(Prompts::asked().size(), 3) << "real boxes are recorded too";
}

} // namespace
