/*
 * Moving passes the descriptor on through release and reset, leaving one object to close it; a
 * negative m_fd means none is held.
 */
#pragma once
// An owned file descriptor, closed when it goes.

#include <unistd.h>

namespace quorvane::engine::ops {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    int get() const { return m_fd; }
    // Must not be given the number already held, which would be closed and then kept.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        // The destructor now closes nothing; that falls to the caller.
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace quorvane::engine::ops
