// A folder that extraction makes is used through the descriptor it was opened with right
// after it was made: another user of a shared folder who swaps it for a symbolic link the
// moment it appears (inotify) gets nothing written where the link points.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace quorvane::test {
namespace {

std::string cli(const std::string& args) { return shellQuote(QUORVANE_ZIP_CLI) + " " + args; }
std::string q(const fs::path& path) { return shellQuote(path.string()); }

// Watches `folder` and, the moment a folder `name` appears in it, moves it aside and puts
// a symbolic link to `target` in its place.
class Swapper {
public:
    Swapper(const fs::path& folder, const std::string& name, const fs::path& target)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE), 0);
        m_thread = std::thread([this, folder, name, target] { watch(folder, name, target); });
    }
    ~Swapper()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    bool swapped() const { return m_swapped; }

private:
    void watch(const fs::path& folder, const std::string& name, const fs::path& target)
    {
        alignas(inotify_event) char buffer[4096];
        while (!m_stop && !m_swapped) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (!(e->mask & IN_ISDIR) || e->len == 0 || name != e->name)
                    continue;
                if (::rename((folder / name).c_str(), (folder / (name + ".moved")).c_str()) == 0 &&
                    ::symlink(target.c_str(), (folder / name).c_str()) == 0)
                    m_swapped = true;
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_swapped{false};
    std::thread m_thread;
};

struct SwapCase {
    const char* label;
    const char* command;   // run in the work folder; the archive is shared/a.zip
    const char* watched;   // the folder made that is swapped, in shared/
};

class DestinationSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(DestinationSwap, WritesNothingWhereTheLinkPoints)
{
    const SwapCase& c = GetParam();
    TempDir work;
    fs::create_directories(work / "shared");
    fs::create_directories(work / "autostart");
    {
        TempDir src;
        fs::create_directories(src / "docs");
        for (int i = 0; i < 40; ++i)
            writeFile(src / "docs" / ("f" + std::to_string(i) + ".txt"), "content " + std::to_string(i));
        writeFile(src / "top.txt", "top");
        const CommandResult r =
            run("cd " + q(src.path()) + " && " + cli("add --recurse -- " + q(work / "shared/a.zip") + " docs top.txt"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    CommandResult r;
    {
        Swapper swapper(work / "shared", c.watched, work / "autostart");
        r = run("cd " + q(work.path()) + " && " + cli(c.command));
        for (int i = 0; i < 100 && !swapper.swapped(); ++i)
            ::usleep(10000);
        EXPECT_TRUE(swapper.swapped()) << "the folder never appeared";
    }
    EXPECT_TRUE(fs::is_empty(work / "autostart")) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Extract, DestinationSwap,
                         ::testing::Values(SwapCase{"new_folder", "extract --new-folder shared/a.zip", "a"},
                                           SwapCase{"here", "extract --here shared/a.zip", "docs"},
                                           SwapCase{"destination_being_made", "extract shared/a.zip shared/made",
                                                    "made"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
