// A password left in the settings file is emptied there only after the Secret Service
// has confirmed that it keeps it (in the background: the test waits for the write). Each outcome runs in a private session bus with its
// own gnome-keyring and home folder and no display, so nothing prompts: an unlocked
// keyring confirms; with no keyring at all the keyring's "create one" prompt cannot
// be shown and the write fails, as when a user cancels that prompt.

#include "MainFormFm.h"
#include "SecretStore.h"
#include "StoredPassword.h"

#include "TestSupport.h"

#include <QByteArray>

#include <memory>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

const char* const kChildVariable = "QUORVANE_PASSWORD_MEND_CHILD";

CommandResult runChild(const std::string& test, bool unlockKeyring)
{
    const TempDir home;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string daemon = unlockKeyring ? "printf pw | gnome-keyring-daemon --unlock --components=secrets"
                                             : "gnome-keyring-daemon --start --components=secrets";
    const std::string script = daemon + " >/dev/null 2>&1; exec " + shellQuote(self) + " --gtest_filter=" + test;
    const std::string h = shellQuote(home.path().string());
    return run("env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + h + " XDG_DATA_HOME=" + h + "/data XDG_CONFIG_HOME=" + h +
               "/config XDG_RUNTIME_DIR=" + h + " " + kChildVariable + "=1 dbus-run-session -- sh -c " +
               shellQuote(script));
}

bool haveKeyring()
{
    return haveTool("dbus-run-session") && haveTool("gnome-keyring-daemon");
}

fs::path iniPath()
{
    return fs::path(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString()) / "quorvane" / "QUORVANE.INI";
}

// The child's window, loaded from a settings file holding a password in the clear.
std::unique_ptr<TMainFormFm> windowWithPasswordInTheFile()
{
    fs::create_directories(iniPath().parent_path());
    writeFile(iniPath(), "[Settings]\nPassword=typed by hand\n");
    platform::SecretStore::clearMemory();
    platform::SecretStore::setTimeout(20000);
    auto w = std::make_unique<TMainFormFm>();
    EXPECT_EQ(w->Settings.Password, QStringLiteral("typed by hand"));
    return w;
}

TEST(PasswordMendChild, KeyringConfirms)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs inside PasswordMend";
    auto w = windowWithPasswordInTheFile();
    w->SaveSettingsNow1Click();
    ASSERT_TRUE(platform::SecretStore::waitForBackgroundWrites(20000));
    EXPECT_NE(readFile(iniPath()).find("\nPassword=\n"), std::string::npos) << readFile(iniPath());
    platform::SecretStore::clearMemory();   // what comes back must come from the keyring
    w.reset();
    TMainFormFm next;
    next.StoredPassword->ensureLoaded();
    EXPECT_EQ(next.Settings.Password, QStringLiteral("typed by hand"));
    EXPECT_EQ(next.MainXz.Password, "typed by hand");
}

TEST(PasswordMendChild, KeyringRefuses)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs inside PasswordMend";
    auto w = windowWithPasswordInTheFile();
    w->SaveSettingsNow1Click();
    ASSERT_TRUE(platform::SecretStore::waitForBackgroundWrites(20000));
    EXPECT_NE(readFile(iniPath()).find("\nPassword=typed by hand\n"), std::string::npos) << readFile(iniPath());
    EXPECT_EQ(w->Settings.Password, QStringLiteral("typed by hand"));
    EXPECT_EQ(w->MainXz.Password, "typed by hand");
    w.reset();
    EXPECT_EQ(TMainFormFm().Settings.Password, QStringLiteral("typed by hand"));
}

TEST(PasswordMend, TheFileIsEmptiedOnceTheKeyringHoldsThePassword)
{
    if (!haveKeyring())
        GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon";
    const CommandResult r = runChild("PasswordMendChild.KeyringConfirms", true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

TEST(PasswordMend, TheFileKeepsThePasswordWhenTheKeyringRefusesIt)
{
    if (!haveKeyring())
        GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon";
    const CommandResult r = runChild("PasswordMendChild.KeyringRefuses", false);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
