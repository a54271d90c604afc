/*
 * Lets a test queue replies in advance and hands them out one per prompt, in the order they were
 * queued. The helpers add a step each, and the script installed in SetUp records the dialog shown,
 * takes the front step and turns it into the reply. Queue the steps before the command that opens
 * the boxes.
 */
#pragma once
// CommandsTest with answers for the boxes that carry more than a button: the password
// box (a password, OK, Skip or Abort) and the boxes with the check box "Do the same
// for the remaining files".

#include "ArchiveCommandsFixture.h"
#include "PasswordDialog.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace quorvane::test {

class ScriptedBoxesTest : public CommandsTest {
protected:
    struct Step {
        Answer answer = Answer::None;
        bool checked = false;
        QString password;
        int dialogResult = 0;
        QStringList paths;
    };

    void SetUp() override
    {
        CommandsTest::SetUp();
        Prompts::setScript([this](const PromptRequest& request) {
            PromptReply reply;
            if (request.kind == RequestKind::Dialog) {
                if (auto* box = qobject_cast<TPasswordDialog*>(request.dialog))
                    passwordBoxes.push_back({box->LabelQuestion->text(), box->LabelWrong->isVisibleTo(box)});
                else if (request.dialog)
                    otherDialogs.push_back(request.dialog->findChild<QPlainTextEdit*>()
                                               ? request.dialog->findChild<QPlainTextEdit*>()->toPlainText()
                                               : request.dialog->windowTitle());
            }
            // With no step left, the box gets a default reply; its dialog has been recorded all
            // the same.
            if (m_steps.empty())
                return reply;
            // Copied, because pop_front destroys the element.
            const Step step = m_steps.front();
            m_steps.pop_front();
            // The password travels through the dialog itself, not the reply. For other requests
            // the cast gives null and the step's password is ignored.
            if (auto* box = qobject_cast<TPasswordDialog*>(request.dialog))
                box->setPassword(step.password);
            reply.answer = step.answer;
            reply.checked = step.checked;
            reply.dialogResult = step.dialogResult;
            reply.paths = step.paths;
            return reply;
        });
    }

    void typePassword(const QString& password) { m_steps.push_back({Answer::Ok, false, password, QDialog::Accepted, {}}); }
    void skipPassword() { m_steps.push_back({Answer::None, false, {}, TPasswordDialog::Skip, {}}); }
    void abortPassword() { m_steps.push_back({Answer::None, false, {}, TPasswordDialog::Abort, {}}); }
    void press(Answer a, bool forAll = false) { m_steps.push_back({a, forAll, {}, 0, {}}); }
    void pick(const fs::path& path) { chooseFiles({qs(path)}); }
    void chooseFiles(const QStringList& paths) { m_steps.push_back({Answer::Ok, false, {}, 0, paths}); }
    void closeDialog() { m_steps.push_back({Answer::None, false, {}, QDialog::Accepted, {}}); }
    // Zero after a command means that no queued reply was left over.
    size_t stepsLeft() const { return m_steps.size(); }

    struct PasswordBox {
        QString question;
        // Read with isVisibleTo, which works even while the box itself is not on screen.
        bool saysWrong;
    };
    std::vector<PasswordBox> passwordBoxes;
    // For a dialog with a QPlainTextEdit this is the content of that field, otherwise the window
    // title.
    QStringList otherDialogs;   // the text of each other dialog shown

private:
    std::deque<Step> m_steps;
};

} // namespace quorvane::test
