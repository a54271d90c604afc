// The stored password between the settings file and the Secret Service: start and exit
// never wait for a service that cannot answer, and a password changed or cleared is never
// brought back by a Password key typed into the settings file by hand.

#include "MainWindowFixture.h"

#include "StoredPassword.h"

#include <QTest>

namespace quorvane::test {
namespace {

// ---- Without a Secret Service (the fixture's session bus does not exist) ----

struct PasswordCase {
    const char* label;
    const char* fileKey;          // the Password key in the file at start ("" none)
    bool change;                  // the user sets `newPassword` before the save
    const char* newPassword;
    const char* keyAfterSave;     // the key's value after the save
    const char* nextStart;        // the password a next start of this run gets
};

std::ostream& operator<<(std::ostream& out, const PasswordCase& c)
{
    return out << c.label;
}

const PasswordCase kCases[] = {
    // Kept in the file: with no service to take it, it would be stored nowhere else.
    {"HandWrittenUnchanged", "typed by hand", false, "", "typed by hand", "typed by hand"},
    // Replaced or cleared: the old key goes, the new password lives for this run only.
    {"HandWrittenChanged", "typed by hand", true, "new one", "", "new one"},
    {"HandWrittenCleared", "typed by hand", true, "", "", ""},
    {"NoKeyChanged", "", true, "new one", "", "new one"},
    {"NoKeyUnchanged", "", false, "", "", ""},
};

class StoredPasswordWithoutAService : public MainWindowTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(StoredPasswordWithoutAService, AChangeIsNeverUndoneByTheFilesOldKey)
{
    const PasswordCase& c = GetParam();
    writeIni(std::string("[Settings]\nPassword=") + c.fileKey + "\n");
    TMainFormFm& w = open();
    w.StoredPassword->ensureLoaded();
    EXPECT_EQ(w.Settings.Password, QString::fromUtf8(c.fileKey));
    if (c.change) {
        w.Settings.Password = QString::fromUtf8(c.newPassword);
        w.MainXz.Password = c.newPassword;
    }
    w.SaveSettingsNow1Click();
    ASSERT_TRUE(platform::SecretStore::waitForBackgroundWrites(10000));
    const std::string ini = readFile(iniPath());
    EXPECT_NE(ini.find(std::string("\nPassword=") + c.keyAfterSave + "\n"), std::string::npos) << ini;
    if (c.change && *c.newPassword) {
        EXPECT_EQ(ini.find(c.newPassword), std::string::npos) << "never written in the clear";
    }
    form.reset();
    TMainFormFm& next = open();
    next.StoredPassword->ensureLoaded();
    EXPECT_EQ(next.Settings.Password, QString::fromUtf8(c.nextStart));
    EXPECT_EQ(next.MainXz.Password, c.nextStart);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredPasswordWithoutAService, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.label); });

// A password the user sets while the background read is under way is not replaced by what
// the service answers later.
TEST_F(MainWindowTest, APasswordSetWhileTheReadRunsIsKept)
{
    TMainFormFm& w = open();
    w.Settings.Password = QStringLiteral("set by the user");
    w.StoredPassword->ensureLoaded();
    EXPECT_EQ(w.Settings.Password, QStringLiteral("set by the user"));
}

// ---- A session bus whose Secret Service is never started ----
// The bus starts its "service" (a program that never takes the name) and gives up on it
// only after its activation timeout, 25 seconds: the child window must be up, and gone,
// without waiting for that.

const char* const kChildVariable = "QUORVANE_STALLED_SECRETS_CHILD";

TEST(StalledSecretServiceChild, StartAndExitDoNotWait)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs inside StalledSecretService";
    const TempDir home;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    platform::SecretStore::clearMemory();
    auto w = std::make_unique<TMainFormFm>();
    // The read has begun and cannot have ended: the window did not wait for it.
    EXPECT_TRUE(w->StoredPassword->reading());
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->Settings.Password, QString());
    // Closing with the password unchanged asks nothing of the service.
    w->close();
    EXPECT_TRUE(platform::SecretStore::waitForBackgroundWrites(0));
    EXPECT_NE(readFile(home / "config" / "quorvane" / "QUORVANE.INI").find("\nPassword=\n"), std::string::npos);
}

TEST(StalledSecretService, TheWindowNeitherStartsNorEndsWaitingForIt)
{
    if (!haveTool("dbus-run-session"))
        GTEST_SKIP() << "no dbus-run-session";
    const TempDir bus;
    fs::create_directories(bus / "services");
    writeFile(bus / "services" / "org.freedesktop.secrets.service",
              "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/sleep 60\n");
    writeFile(bus / "bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><listen>unix:tmpdir=" + bus.path().string() +
                  "</listen><auth>EXTERNAL</auth><servicedir>" + (bus / "services").string() +
                  "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const CommandResult r = run("env -u DISPLAY " + std::string(kChildVariable) + "=1 dbus-run-session --config-file=" +
                                shellQuote((bus / "bus.conf").string()) + " -- " + shellQuote(self) +
                                " --gtest_filter=StalledSecretServiceChild.*");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
