/*
 * Redirects the process-wide state the window depends on (two environment variables, the program
 * query and the prompt script) before a test and undoes this afterwards. A test queues replies in
 * answers, builds the window with open(), drives it, then checks its controls, asked() and the
 * files under dir. The window must be gone before the redirection ends, because its destruction
 * writes the settings file.
 */
#pragma once
// The real main window on the offscreen platform, with its settings file in a
// scratch folder, no Secret Service, and every question answered from a script.

#include "EntryListModel.h"
#include "FileOpener.h"
#include "MainFormFm.h"
#include "Prompts.h"
#include "SecretStore.h"

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace quorvane::test {

inline QString qstr(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// A control's own enabled state, whatever its toolbar's (disabled until first shown).
inline bool enabled(const QWidget* w)
{
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; restore() relies on that difference.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-test-bus");
        platform::SecretStore::clearMemory();
        platform::FileOpener::setProgramQuery([](const QString&) { return QStringLiteral("some-program.desktop"); });
        platform::Prompts::clearAsked();
        // Takes one queued answer per request, front first; with the queue empty the reply keeps
        // its default answer. The lambda holds this, so TearDown has to remove it.
        platform::Prompts::setScript([this](const platform::PromptRequest&) {
            platform::PromptReply reply;
            if (!answers.empty()) {
                reply.answer = answers.front();
                answers.pop_front();
            }
            return reply;
        });
    }

    void TearDown() override
    {
        form.reset();
        platform::FileOpener::setProgramQuery(nullptr);
        platform::Prompts::setScript(nullptr);
        platform::Prompts::clearAsked();
        restore("XDG_CONFIG_HOME", m_savedConfig);
        restore("DBUS_SESSION_BUS_ADDRESS", m_savedBus);
    }

    TMainFormFm& open(const QStringList& args = {})
    {
        // The new window is built before the old one is destroyed, and references from an earlier
        // call dangle afterwards. Call form.reset() first when the new window must read what the
        // old one saves.
        form = std::make_unique<TMainFormFm>(args);
        return *form;
    }

    fs::path iniPath() const { return dir / "config" / "quorvane" / "QUORVANE.INI"; }
    void writeIni(const std::string& text)
    {
        fs::create_directories(iniPath().parent_path());
        writeFile(iniPath(), text);
    }

    const QList<platform::PromptRequest>& asked() const { return platform::Prompts::asked(); }

    // A zip of `count` small entries made by Python's zipfile.
    fs::path makeZip(const std::string& name, int count)
    {
        const fs::path zip = dir / name;
        // Entry i holds i % 50 + 1 bytes: entry 49 has 50 bytes, entry 50 has 1 again.
        run("python3 -c " +
            shellQuote("import zipfile,sys\n"
                       "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
                       "  for i in range(int(sys.argv[2])): z.writestr('dir/f%05d.txt'%i, 'x'*(i%50+1))\n") +
            " " + shellQuote(zip.string()) + " " + std::to_string(count));
        return zip;
    }

    TempDir dir;
    std::unique_ptr<TMainFormFm> form;
    std::deque<platform::Answer> answers;

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_savedConfig;
    QByteArray m_savedBus;
};

} // namespace quorvane::test
