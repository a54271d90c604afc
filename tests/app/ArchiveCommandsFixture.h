/*
 * Tests queue replies with answer, choose or cancel, run a command on the window, then check the
 * window, the disk and the recorded prompts. SetUp points the two XDG variables at the scratch
 * folder and installs the prompt script before window() builds the form on first use. A prompt
 * takes the front reply of the queue, so replies must be queued before the command, in the order
 * its questions come. TearDown destroys the form, then removes the hooks and restores the working
 * directory and environment.
 */
#pragma once
// The real main window, offscreen, with every question answered from a script and
// its settings file, data folder and Trash in a scratch folder.

#include "EntryListModel.h"
#include "FileDrag.h"
#include "FileOpener.h"
#include "IniFile.h"
#include "MainFormFm.h"
#include "Prompts.h"
#include "SpeedButton.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace quorvane::test {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::PromptReply;
using platform::PromptRequest;
using platform::Prompts;
using platform::RequestKind;

inline QString qs(const fs::path& p) { return QString::fromStdString(p.string()); }

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedCwd = QDir::currentPath();
        // An unset variable is saved as nullopt, which TearDown needs to tell it from one set to
        // an empty value.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            m_savedEnv[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
        fs::create_directories(dir / "work");
        // Every type has a program unless a test says otherwise; whether it starts is the
        // opener's (a file URL handler in the tests that need one).
        platform::FileOpener::setProgramQuery([](const QString&) { return QStringLiteral("some-program.desktop"); });
        Prompts::clearAsked();
        Prompts::setScript([this](const PromptRequest&) {
            // A question nobody scripted does not fail the test here; it is counted and gets the
            // default reply, so a test that cares checks unanswered or asked().
            if (m_replies.empty()) {
                ++unanswered;
                return PromptReply{};   // closed / cancelled
            }
            PromptReply reply = m_replies.front();
            m_replies.pop_front();
            return reply;
        });
    }

    void TearDown() override
    {
        // The form goes first, while the script, the program query and the redirected folders it
        // was built with are still in place.
        form.reset();
        platform::FileOpener::setProgramQuery(nullptr);
        // The script captures this fixture, so it must not outlive it.
        Prompts::setScript(nullptr);
        Prompts::clearAsked();
        QDir::setCurrent(m_savedCwd);
        for (const auto& [name, value] : m_savedEnv) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

    // Built on the first call, so a test can prepare files before the form starts; later calls
    // return the same one.
    TMainFormFm& window()
    {
        if (!form)
            form = std::make_unique<TMainFormFm>();
        return *form;
    }

    // ---- Scripted answers, taken in the order the questions come ----
    void answer(Answer a) { m_replies.push_back(PromptReply{a, {}, 0}); }
    void choose(const QStringList& paths) { m_replies.push_back(PromptReply{Answer::Ok, paths, 0}); }
    void choose(const fs::path& path) { choose(QStringList{qs(path)}); }
    void cancel() { m_replies.push_back(PromptReply{Answer::Cancel, {}, 0}); }
    size_t pendingAnswers() const { return m_replies.size(); }

    static QList<PromptRequest> asked() { return Prompts::asked(); }
    static QStringList messages()
    {
        QStringList texts;
        for (const PromptRequest& r : Prompts::asked())
            if (r.kind == RequestKind::Message)
                texts << r.text;
        return texts;
    }
    // Forgets the recorded questions only; replies still queued stay queued.
    static void clearAsked() { Prompts::clearAsked(); }

    // ---- Archives and the list ----
    // An archive made by Info-ZIP zip from the given entries (name -> contents).
    fs::path makeZip(const std::string& name, const std::map<std::string, std::string>& entries)
    {
        const fs::path staging = dir / ("staging-" + name);
        fs::create_directories(staging);
        std::string names;
        // The map is walked in name order, so zip is given its entries sorted: a.txt before
        // docs/b.txt.
        for (const auto& [entry, contents] : entries) {
            fs::create_directories((staging / entry).parent_path());
            writeFile(staging / entry, contents);
            names += " " + shellQuote(entry);
        }
        const fs::path archive = dir / "work" / name;
        // Running zip inside the staging folder stores names relative to it. Files are named one
        // by one, without recursion, so docs/b.txt brings no separate docs/ entry.
        const auto result = run("cd " + shellQuote(staging.string()) + " && zip -q -X " +
                                shellQuote(archive.string()) + names);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return archive;
    }

    void open(const fs::path& archive) { window().OpenZipFile(qs(archive)); }

    QStringList rowPaths()
    {
        QStringList paths;
        for (int r = 0; r < window().ListModel->rowCount(); ++r)
            paths << window().ListModel->pathText(r);
        return paths;
    }

    // Replaces the selection. Paths that match no row are passed over, and rows shown with the
    // same path are all selected.
    void selectPaths(const QStringList& paths)
    {
        auto& w = window();
        w.ListView->clearSelection();
        for (int r = 0; r < w.ListModel->rowCount(); ++r) {
            if (paths.contains(w.ListModel->pathText(r)))
                w.ListView->selectionModel()->select(w.ListModel->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Drops local files on the window as a file manager would.
    void dropFiles(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        const QPoint pos(40, 40);
        // Qt hands a drop only to the widget that accepted the drag before it, so the enter event
        // has to come first. The mime object must live through both, as the events hold just a
        // pointer to it.
        QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &drop);
    }

    std::vector<std::string> listArchive(const fs::path& archive)
    {
        std::vector<std::string> names;
        const auto result = run("unzip -Z1 " + shellQuote(archive.string()));
        std::string line;
        for (char c : result.output) {
            if (c == '\n') {
                names.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return names;
    }

    TempDir dir;
    std::unique_ptr<TMainFormFm> form;
    int unanswered = 0;

private:
    std::deque<PromptReply> m_replies;
    QString m_savedCwd;
    std::map<std::string, std::optional<QByteArray>> m_savedEnv;
};

} // namespace quorvane::test
