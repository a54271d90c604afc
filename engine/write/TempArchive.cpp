#include "TempArchive.h"

#include "ResultCodes.h"
#include "ZipFormat.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane::engine::write {

namespace {

int makeTemp(const std::string& folder, const std::string& base, std::string& out)
{
    std::string templ = folder + "/." + base + ".qz-XXXXXX";
    const int fd = mkstemp(templ.data());
    if (fd < 0)
        return -1;
    ::close(fd);
    out = templ;
    return 0;
}

std::string baseOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool copyFile(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    const int err = errno;
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    errno = err;
    return ok;
}

} // namespace

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

TempArchive::~TempArchive()
{
    discard();
}

int TempArchive::prepare(const std::string& target, const std::string& tempFolder)
{
    discard();
    m_target = target;
    const std::string folder = tempFolder.empty() ? folderOf(target) : tempFolder;
    if (makeTemp(folder, baseOf(target), m_temp) != 0)
        return errno == ENOSPC ? ZR_DISK_FULL : ZR_TEMP_FILE;
    return ZR_OK;
}

int TempArchive::commit()
{
    if (m_temp.empty())
        return ZR_TEMP_FILE;
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(m_temp.c_str(), mode);
    if (std::rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        return ZR_OK;
    }
    if (errno != EXDEV)
        return resultFromErrno(errno);
    // The temporary folder is on another file system: copy next to the target first so
    // the final step is still a rename.
    std::string near;
    if (makeTemp(folderOf(m_target), baseOf(m_target), near) != 0)
        return resultFromErrno(errno);
    if (!copyFile(m_temp, near)) {
        const int err = errno;
        ::unlink(near.c_str());
        return resultFromErrno(err);
    }
    ::chmod(near.c_str(), mode);
    if (std::rename(near.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        ::unlink(near.c_str());
        return resultFromErrno(err);
    }
    discard();
    return ZR_OK;
}

void TempArchive::discard()
{
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

} // namespace quorvane::engine::write
