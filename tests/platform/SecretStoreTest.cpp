// The password store: a real Secret Service (gnome-keyring on a private D-Bus session,
// no display so that nothing prompts) and the in-memory fallback without one.

#include "SecretStore.h"

#include "TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

using quorvane::platform::SecretStore;
using namespace quorvane::test;

namespace {

// Runs the child tests below inside a private session bus with an unlocked keyring.
TEST(SecretStoreTest, RoundTripThroughARealSecretService)
{
    if (!haveTool("dbus-run-session") || !haveTool("gnome-keyring-daemon"))
        GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon";
    // The test starts its own binary again, and this link gives its path wherever it was built or
    // started from.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string script =
        "printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
        "exec " + shellQuote(self) + " --gtest_filter='SecretServiceChild.*'";
    // The variable tells the child test that it runs inside the private session; in an ordinary
    // run it is not set and that test skips itself.
    const CommandResult r = run("env -u DISPLAY QUORVANE_SECRET_SERVICE_CHILD=1 dbus-run-session -- sh -c " +
                                shellQuote(script));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The exit code is not enough: GoogleTest also exits with 0 when a test is skipped or the
    // filter matches none. Only a child that really ran is counted as passed.
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

TEST(SecretServiceChild, StoresReadsAndRemoves)
{
    if (!qEnvironmentVariableIsSet("QUORVANE_SECRET_SERVICE_CHILD"))
        GTEST_SKIP() << "runs inside RoundTripThroughARealSecretService";
    SecretStore::clearMemory();
    SecretStore store(QStringLiteral("QuorvaneTest"));
    const QString secret = QStringLiteral("s3cr\u00e9t with blanks");
    EXPECT_TRUE(store.write(QStringLiteral("Password"), secret));
    EXPECT_TRUE(store.persistent());
    SecretStore::clearMemory();   // what comes back must come from the service
    // A second object with the same name stands in for a later run of the program.
    SecretStore other(QStringLiteral("QuorvaneTest"));
    EXPECT_EQ(other.read(QStringLiteral("Password")), secret);
    EXPECT_TRUE(other.persistent());
    // Writing an empty string removes the entry, and reading it afterwards gives an empty string.
    EXPECT_TRUE(other.write(QStringLiteral("Password"), QString()));
    EXPECT_EQ(other.read(QStringLiteral("Password")), QString());
}

TEST(SecretStoreTest, WithoutAServiceKeepsTheSecretInMemoryOnly)
{
    if (qEnvironmentVariableIsSet("QUORVANE_SECRET_SERVICE_CHILD"))
        GTEST_SKIP();
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // No socket exists at this path, so no session bus can be reached through it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-test-bus");
    SecretStore::clearMemory();
    SecretStore store(QStringLiteral("QuorvaneTest"));
    // False here means "not stored permanently", not "lost": the value can still be read, as the
    // next lines show.
    EXPECT_FALSE(store.write(QStringLiteral("Password"), QStringLiteral("kept for this run")));
    EXPECT_FALSE(store.persistent());
    // A new object reads the value, so the memory belongs to the class and is shared between
    // objects.
    EXPECT_EQ(SecretStore(QStringLiteral("QuorvaneTest")).read(QStringLiteral("Password")),
              QStringLiteral("kept for this run"));
    EXPECT_FALSE(store.write(QStringLiteral("Password"), QString()));
    EXPECT_EQ(store.read(QStringLiteral("Password")), QString());
    // A null array means the variable was not set before, which is different from set but empty.
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}

} // namespace
