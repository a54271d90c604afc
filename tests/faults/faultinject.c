// A preload library for the fault campaign (LD_PRELOAD=libquorvane_faultinject.so).
//
// It counts the calls that change files (data writes, size changes, syncs, names, creations,
// modes and times) on regular files and folders, and at call number QZF_AT does what
// QZF_MODE says (QZF_AT may list several numbers, "15,16,18": several faults in one run,
// each one as its mode says; the full-disk modes start at the first):
//   count          nothing (QZF_LOG gets one line per call: "N<TAB>kind<TAB>path")
//   kill           SIGKILL before the call
//   tear           a data write writes about half (at least a byte), then SIGKILL; other
//                  calls as kill
//   eio            the call fails with EIO and does nothing; the program goes on
//   enospc-grow    from the call on, writes that would make a file larger fail with ENOSPC
//                  (what fits within the file's size is written first, a short count)
//   enospc-all     from the call on, every data write fails with ENOSPC (a copy-on-write
//                  file system); renames, unlinks and shrinking still work
//   powercut       every file changed since its last fsync/fdatasync goes back to its
//                  content at that sync (a file made and never synced becomes empty; names
//                  are durable at once), then SIGKILL
//   powercut-exit  the same return to the synced content when the process exits
// The variables are taken out of the environment, so that children run unharmed.
//
// For the power cut, the first change of a file after its last sync keeps the file's size
// then and, before every later overwrite of a part below that size, the bytes it replaces:
// writes past the synced end cost nothing. The file is put back through a descriptor of its
// own (kept by device and inode), so renames and unlinks in between do not matter.
//
// Our own bookkeeping goes through the real functions, never through the hooks. Data written
// through stdio's own buffers (fwrite) is not seen: the engine writes with write/pwrite.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// A path cut short in the log is harmless.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

// M_OFF is zero, so until `start` has read QZF_MODE each hook passes its call straight on.
enum Mode { M_OFF, M_COUNT, M_KILL, M_TEAR, M_EIO, M_ENOSPC_GROW, M_ENOSPC_ALL, M_POWERCUT, M_POWERCUT_EXIT };

static int g_mode = M_OFF;
// -1 matches no call, as calls are numbered from 1; without QZF_AT nothing is cut and the disk
// does not fill up.
static long g_at = -1;      // the first call cut
static long g_more[8];      // further calls cut, after g_at
static int g_moreCount;
static long g_count;        // calls counted so far (atomic)
// QZF_LOG is honoured in each mode; -1 means no log, and then the paths of calls are not looked up
// at all.
static int g_logFd = -1;
static int g_tracking;      // keeping synced content (the power-cut modes)

// ---------------------------------------------------------------- the real functions

#define REAL(ret, name, ...)                                                \
    static ret (*real_##name)(__VA_ARGS__);                                 \
    static ret (*get_##name(void))(__VA_ARGS__)                             \
    {                                                                       \
        if (!real_##name)                                                   \
            real_##name = (ret(*)(__VA_ARGS__))dlsym(RTLD_NEXT, #name);     \
        return real_##name;                                                 \
    }

// Each line makes a getter for one function: get_write()(fd, buf, n) fetches the pointer with the
// first pair of brackets and calls it with the second. RTLD_NEXT finds the definition after this
// library in the search order, so a hook does not find itself. Threads that race on the first call
// store the same pointer.
REAL(ssize_t, write, int, const void*, size_t)
REAL(ssize_t, pwrite, int, const void*, size_t, off_t)
REAL(ssize_t, pwrite64, int, const void*, size_t, off64_t)
REAL(ssize_t, writev, int, const struct iovec*, int)
REAL(ssize_t, pwritev, int, const struct iovec*, int, off_t)
REAL(ssize_t, pwritev64, int, const struct iovec*, int, off64_t)
REAL(ssize_t, pwritev2, int, const struct iovec*, int, off_t, int)
REAL(ssize_t, copy_file_range, int, off64_t*, int, off64_t*, size_t, unsigned)
REAL(ssize_t, sendfile, int, int, off_t*, size_t)
REAL(ssize_t, sendfile64, int, int, off64_t*, size_t)
REAL(int, ftruncate, int, off_t)
REAL(int, ftruncate64, int, off64_t)
REAL(int, truncate, const char*, off_t)
REAL(int, truncate64, const char*, off64_t)
REAL(int, fallocate, int, int, off_t, off_t)
REAL(int, fallocate64, int, int, off64_t, off64_t)
REAL(int, posix_fallocate, int, off_t, off_t)
REAL(int, posix_fallocate64, int, off64_t, off64_t)
REAL(int, fsync, int)
REAL(int, fdatasync, int)
REAL(int, syncfs, int)
REAL(void, sync, void)
REAL(int, rename, const char*, const char*)
REAL(int, renameat, int, const char*, int, const char*)
REAL(int, renameat2, int, const char*, int, const char*, unsigned)
REAL(int, link, const char*, const char*)
REAL(int, linkat, int, const char*, int, const char*, int)
REAL(int, symlink, const char*, const char*)
REAL(int, symlinkat, const char*, int, const char*)
REAL(int, unlink, const char*)
REAL(int, unlinkat, int, const char*, int)
REAL(int, remove, const char*)
REAL(int, rmdir, const char*)
REAL(int, mkdir, const char*, mode_t)
REAL(int, mkdirat, int, const char*, mode_t)
REAL(int, open, const char*, int, ...)
REAL(int, open64, const char*, int, ...)
REAL(int, openat, int, const char*, int, ...)
REAL(int, openat64, int, const char*, int, ...)
REAL(FILE*, fopen, const char*, const char*)
REAL(FILE*, fopen64, const char*, const char*)
REAL(int, mkstemp, char*)
REAL(int, mkstemp64, char*)
REAL(int, mkostemp, char*, int)
REAL(int, mkostemp64, char*, int)
REAL(int, mkstemps, char*, int)
REAL(int, mkostemps, char*, int, int)
REAL(char*, mkdtemp, char*)
REAL(int, chmod, const char*, mode_t)
REAL(int, fchmod, int, mode_t)
REAL(int, fchmodat, int, const char*, mode_t, int)
REAL(int, chown, const char*, uid_t, gid_t)
REAL(int, lchown, const char*, uid_t, gid_t)
REAL(int, fchown, int, uid_t, gid_t)
REAL(int, fchownat, int, const char*, uid_t, gid_t, int)
REAL(int, utimensat, int, const char*, const struct timespec*, int)
REAL(int, futimens, int, const struct timespec*)
REAL(long, syscall, long, ...)

// ---------------------------------------------------------------- small helpers

static void die(void)
{
    // SIGKILL cannot be caught, so no exit handler, destructor or flush of stdio buffers runs, as
    // after a real crash. The loop keeps the thread from going on into the call before the signal
    // lands.
    kill(getpid(), SIGKILL);
    for (;;)
        pause();
}

static int isUserFd(int fd)
{
    struct stat st;
    // Descriptors 0 to 2 are left out even when redirected to a file, so messages printed there do
    // not shift the call numbers; pipes, sockets and devices fail the test on the file type.
    if (fd <= 2 || fstat(fd, &st) != 0)
        return 0;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// A path call counts when its target is a file, a folder or a link, or does not exist yet.
static int isUserPath(int dirfd, const char* path)
{
    struct stat st;
    if (!path)
        return 0;
    // A missing name counts too, since creating calls meet it; other errors leave the call to the
    // real function. Links are not followed, as it is the name itself that gets renamed or
    // removed.
    if (fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode);
}

static void fdPath(int fd, char* out, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminator, hence the byte kept back; a failure gives an empty path.
    const ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

// Makes the path absolute for the log: "b.zip" with a folder descriptor on /tmp/a becomes
// /tmp/a/b.zip. Dots and links in it stay as they are.
static void atPath(int dirfd, const char* path, char* out, size_t size)
{
    if (!path) {
        out[0] = '\0';
    } else if (path[0] == '/') {
        snprintf(out, size, "%s", path);
    } else {
        char dir[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(dir, sizeof dir))
                dir[0] = '\0';
        } else {
            fdPath(dirfd, dir, sizeof dir);
        }
        snprintf(out, size, "%s/%s", dir, path);
    }
}

// Gives up quietly on an error, so trouble with the log does not become the program's.
static void writeAllReal(int fd, const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t n = get_write()(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= (size_t)n;
    }
}

// Counts a call and logs it; returns its number.
static long countCall(const char* kind, const char* path, const char* path2)
{
    // Atomic, so each call gets a number of its own also with several threads; which call gets
    // which number then depends on their timing.
    const long n = __atomic_add_fetch(&g_count, 1, __ATOMIC_SEQ_CST);
    if (g_logFd >= 0) {
        char line[3 * PATH_MAX];
        const int len = snprintf(line, sizeof line, "%ld\t%s\t%s%s%s\n", n, kind, path ? path : "",
                                 path2 ? " -> " : "", path2 ? path2 : "");
        // snprintf returns the length the text would have had, so a line that was cut is written
        // only as far as the buffer goes.
        writeAllReal(g_logFd, line, len < (int)sizeof line ? (size_t)len : sizeof line - 1);
    }
    return n;
}

static long countFd(const char* kind, int fd)
{
    char path[PATH_MAX];
    path[0] = '\0';
    // The lookup costs a system call, so it is made only for a log.
    if (g_logFd >= 0)
        fdPath(fd, path, sizeof path);
    return countCall(kind, path, NULL);
}

static long countAt(const char* kind, int dirfd, const char* path, int dirfd2, const char* path2)
{
    char a[PATH_MAX], b[PATH_MAX];
    a[0] = b[0] = '\0';
    if (g_logFd >= 0) {
        atPath(dirfd, path, a, sizeof a);
        if (path2)
            atPath(dirfd2, path2, b, sizeof b);
    }
    return countCall(kind, a, path2 ? b : NULL);
}

// ---------------------------------------------------------------- synced content (power cut)

struct Saved {
    // Offset in the file, always below the synced size of the file it belongs to.
    off_t at;
    size_t size;
    char* bytes;
};

// One file changed since its last sync. It is known by device and inode, and the open descriptor
// keeps the inode from being reused for another file after an unlink. `saved` is in order of time,
// oldest first, and its ranges may overlap; revertAll depends on that order.
struct Tracked {
    dev_t dev;
    ino_t ino;
    int fd;            // our own descriptor on the file, to read old bytes and put them back
    off_t syncedSize;
    struct Saved* saved;
    size_t savedCount, savedCap;
};

static pthread_mutex_t g_trackLock = PTHREAD_MUTEX_INITIALIZER;
// Held for reading around every change while tracking, for writing by the power cut, so that
// no change of another thread lands between putting the files back and the kill.
static pthread_rwlock_t g_changeLock = PTHREAD_RWLOCK_INITIALIZER;
// Guarded by g_trackLock. The array moves when it grows, and forget fills gaps from its end, so a
// pointer into it is good only until the lock is released or another file is tracked or forgotten.
static struct Tracked* g_tracked;
static size_t g_trackedCount, g_trackedCap;

// Moves a descriptor of ours to 900 or above, so the program keeps getting the low numbers it
// would get without us. When the limit on descriptors does not allow that, the original stays in
// use.
static int keepFd(int fd)
{
    if (fd < 0)
        return -1;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 900);
    if (high >= 0) {
        close(fd);
        return high;
    }
    return fd;
}

static struct Tracked* findTracked(dev_t dev, ino_t ino)
{
    for (size_t i = 0; i < g_trackedCount; ++i)
        if (g_tracked[i].dev == dev && g_tracked[i].ino == ino)
            return &g_tracked[i];
    return NULL;
}

// Starts tracking the file open as `fd` (or named by `path`) unless it already is: its size
// now is its synced size (`fresh`: the file was just made, so it is empty).
static struct Tracked* track(int fd, int dirfd, const char* path, int fresh)
{
    // The caller holds g_trackLock and, unless the file is fresh, has not changed it yet: st_size
    // is therefore still the synced size.
    struct stat st;
    int own = -1;
    if (fd >= 0) {
        char link[64];
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return NULL;
        struct Tracked* t = findTracked(st.st_dev, st.st_ino);
        if (t)
            return t;
        // Opening through /proc/self/fd gives a descriptor with its own offset and with read
        // access even if the program's is write-only, and it works for a file that has no name.
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        own = keepFd(get_open()(link, O_RDWR | O_CLOEXEC));
    } else {
        // Follows links, as truncating by path does.
        if (fstatat(dirfd, path, &st, 0) != 0 || !S_ISREG(st.st_mode))
            return NULL;
        struct Tracked* t = findTracked(st.st_dev, st.st_ino);
        if (t)
            return t;
        own = keepFd(get_openat()(dirfd, path, O_RDWR | O_CLOEXEC));
    }
    if (own < 0)
        return NULL;
    if (g_trackedCount == g_trackedCap) {
        g_trackedCap = g_trackedCap ? 2 * g_trackedCap : 16;
        g_tracked = realloc(g_tracked, g_trackedCap * sizeof *g_tracked);
    }
    struct Tracked* t = &g_tracked[g_trackedCount++];
    memset(t, 0, sizeof *t);
    t->dev = st.st_dev;
    t->ino = st.st_ino;
    t->fd = own;
    t->syncedSize = fresh ? 0 : st.st_size;
    return t;
}

// Keeps the synced bytes in [at, at + size) before they are changed.
static void saveRange(struct Tracked* t, off_t at, off_t size)
{
    // Bytes past the synced size need no copy: cutting the file back removes them. With 100 synced
    // bytes, a write of 50 at 80 keeps the 20 bytes from 80 to 99, and one at 100 or later keeps
    // nothing.
    if (!t || size <= 0 || at >= t->syncedSize)
        return;
    if (at + size > t->syncedSize)
        size = t->syncedSize - at;
    char* bytes = malloc((size_t)size);
    if (!bytes)
        return;
    off_t done = 0;
    while (done < size) {
        const ssize_t n = pread(t->fd, bytes + done, (size_t)(size - done), at + done);
        if (n <= 0)
            break;
        done += n;
    }
    // Happens when the file was cut shorter after the sync and is now written past that end; the
    // lost bytes were saved at the cut, and that older copy wins in revertAll.
    if (done < size)
        memset(bytes + done, 0, (size_t)(size - done));   // past the current end: a hole
    if (t->savedCount == t->savedCap) {
        t->savedCap = t->savedCap ? 2 * t->savedCap : 8;
        t->saved = realloc(t->saved, t->savedCap * sizeof *t->saved);
    }
    t->saved[t->savedCount++] = (struct Saved){at, (size_t)size, bytes};
}

// Frees the entry and moves the last one into its place, so entries change position; a loop that
// forgets while walking the array has to allow for it.
static void forget(struct Tracked* t)
{
    for (size_t i = 0; i < t->savedCount; ++i)
        free(t->saved[i].bytes);
    free(t->saved);
    close(t->fd);
    *t = g_tracked[--g_trackedCount];
}

static int isRegularFd(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Before a change of [at, at + size) of the file open as `fd` (size -1: to the end).
static void beforeChange(int fd, off_t at, off_t size)
{
    // isUserFd lets folders through, and they have no content to keep.
    if (!g_tracking || !isRegularFd(fd))
        return;
    pthread_mutex_lock(&g_trackLock);
    // With size -1 the range runs from `at` to the synced end: 100 synced bytes cut to 30 save 70.
    // When the file grows to 150 that length is -50 and saveRange does nothing, but the file is
    // tracked all the same, so its size goes back.
    struct Tracked* t = track(fd, AT_FDCWD, NULL, 0);
    if (t)
        saveRange(t, at, size < 0 ? t->syncedSize - at : size);
    pthread_mutex_unlock(&g_trackLock);
}

// The same for a change by path, from `at` to the synced end. Truncating and opening with O_TRUNC
// come this way, before the real call, while the old bytes can still be read.
static void beforePathChange(int dirfd, const char* path, off_t at)
{
    if (!g_tracking)
        return;
    pthread_mutex_lock(&g_trackLock);
    struct Tracked* t = track(-1, dirfd, path, 0);
    if (t)
        saveRange(t, at, t->syncedSize - at);
    pthread_mutex_unlock(&g_trackLock);
}

// Called after the real call, as there is no file to track before it. Even a file that is not
// written to afterwards is then on the list.
static void madeFile(int fd)
{
    if (!g_tracking || fd < 0)
        return;
    pthread_mutex_lock(&g_trackLock);
    track(fd, AT_FDCWD, NULL, 1);
    pthread_mutex_unlock(&g_trackLock);
}

// Dropping the entry is all a sync needs: the next change tracks the file anew, with the size and
// bytes it has then.
static void synced(int fd)
{
    struct stat st;
    if (!g_tracking || fstat(fd, &st) != 0)
        return;
    pthread_mutex_lock(&g_trackLock);
    struct Tracked* t = findTracked(st.st_dev, st.st_ino);
    if (t)
        forget(t);
    pthread_mutex_unlock(&g_trackLock);
}

static void syncedAll(void)
{
    pthread_mutex_lock(&g_trackLock);
    // From the end, so that forget moves the entry only onto itself.
    while (g_trackedCount > 0)
        forget(&g_tracked[g_trackedCount - 1]);
    pthread_mutex_unlock(&g_trackLock);
}

// Puts every tracked file back to its synced content.
static void revertAll(void)
{
    pthread_mutex_lock(&g_trackLock);
    for (size_t i = 0; i < g_trackedCount; ++i) {
        struct Tracked* t = &g_tracked[i];
        // Cuts off what was added since the sync, or stretches a shortened file with zeros that
        // the saved bytes then fill. The real ftruncate and pwrite are used, so none of this is
        // counted.
        if (get_ftruncate()(t->fd, t->syncedSize) != 0)
            continue;
        // The earliest saved copy of a byte is the synced one: put them back newest first.
        for (size_t k = t->savedCount; k-- > 0;) {
            // Synced AAAA, overwritten with BBBB and then CCCC, has saved AAAA first and BBBB
            // second: writing BBBB and then AAAA ends at the synced content.
            const struct Saved* s = &t->saved[k];
            size_t done = 0;
            while (done < s->size) {
                const ssize_t n = get_pwrite()(t->fd, s->bytes + done, s->size - done, s->at + (off_t)done);
                if (n <= 0)
                    break;
                done += (size_t)n;
            }
        }
    }
    pthread_mutex_unlock(&g_trackLock);
}

static void powerCut(void)
{
    // Waits until changes under way in other threads are done and holds back new ones. The calling
    // thread must not hold the lock for reading itself, or this would wait for ever; that is why
    // the hooks decide what to do before changeBegin.
    pthread_rwlock_wrlock(&g_changeLock);
    revertAll();
    die();
}

// Makes saving the old bytes and the real change one step as seen by powerCut, which then meets
// both or neither.
static void changeBegin(void)
{
    if (g_tracking)
        pthread_rwlock_rdlock(&g_changeLock);
}

static void changeEnd(void)
{
    if (g_tracking)
        pthread_rwlock_unlock(&g_changeLock);
}

// ---------------------------------------------------------------- what to do at a call

enum Action { A_RUN, A_FAIL, A_TEAR };

// For the modes that act at single calls; the full-disk modes compare with g_at themselves, since
// they last from that call on.
static int isCut(long n)
{
    if (n == g_at)
        return 1;
    for (int i = 0; i < g_moreCount; ++i)
        if (n == g_more[i])
            return 1;
    return 0;
}

// For a call numbered `n` that does not write data: kill, fail or run it.
static enum Action plainAction(long n, int* err)
{
    if (!isCut(n))
        return A_RUN;
    switch (g_mode) {
    case M_KILL:
    case M_TEAR:
        die();
        break;
    case M_POWERCUT:
        powerCut();
        break;
    case M_EIO:
        *err = EIO;
        return A_FAIL;
    // count, powercut-exit and the full-disk modes end here: the call runs, so names, modes and
    // times can still be changed on a full disk.
    default:
        break;
    }
    return A_RUN;
}

static off_t fileSize(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_size : 0;
}

// Where a write without an offset will land: at the end for a descriptor opened with O_APPEND,
// whatever its position says, else at the position.
static off_t currentOffset(int fd)
{
    if (fcntl(fd, F_GETFL) & O_APPEND)
        return fileSize(fd);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    return at < 0 ? 0 : at;
}

// For a data write numbered `n` of `size` bytes at `at` into `fd`: how many bytes to write
// (*allowed), or fail (A_FAIL with *err), or tear.
static enum Action dataAction(long n, int fd, off_t at, size_t size, size_t* allowed, int* err)
{
    *allowed = size;
    // Half, rounded down: 10 bytes become 5, 3 become 1, and a single byte is written whole. The
    // kill comes after the write, in DATA_CALL.
    if (isCut(n) && g_mode == M_TEAR) {
        *allowed = size > 1 ? size / 2 : size;
        return A_TEAR;
    }
    // The test g_at > 0 is needed because n >= g_at also holds for the -1 of an unset QZF_AT.
    if (g_mode == M_ENOSPC_ALL && n >= g_at && g_at > 0) {
        *err = ENOSPC;
        return A_FAIL;
    }
    if (g_mode == M_ENOSPC_GROW && n >= g_at && g_at > 0) {
        // In a file of 100 bytes, 50 bytes at 80 are cut to the 20 that fit, and the program sees
        // a short count; when it goes on at 100 it gets ENOSPC. A write ending at or before 100
        // runs whole.
        const off_t end = fileSize(fd);
        if (at + (off_t)size > end) {
            if (at >= end) {
                *err = ENOSPC;
                return A_FAIL;
            }
            *allowed = (size_t)(end - at);
        }
        return A_RUN;
    }
    return plainAction(n, err);
}

// A size change (ftruncate, fallocate) numbered `n` to `length` bytes.
static enum Action sizeAction(long n, off_t current, off_t length, int* err)
{
    // Shrinking or keeping the size needs no room and runs in both full-disk modes.
    if ((g_mode == M_ENOSPC_GROW || g_mode == M_ENOSPC_ALL) && n >= g_at && g_at > 0) {
        if (length > current) {
            *err = ENOSPC;
            return A_FAIL;
        }
        return A_RUN;
    }
    return plainAction(n, err);
}

#define ACTIVE (g_mode != M_OFF)

// ---------------------------------------------------------------- data writes

// The common path of write, pwrite and pwritev: `doWrite(allowed)` does the real call.
#define DATA_CALL(kind, fd, at, size, doWrite)                                  \
    do {                                                                        \
        const long n_ = countFd(kind, fd);                                      \
        size_t allowed_;                                                        \
        int err_ = 0;                                                           \
        const enum Action a_ = dataAction(n_, fd, at, size, &allowed_, &err_); \
        if (a_ == A_FAIL) {                                                     \
            errno = err_;                                                       \
            return -1;                                                          \
        }                                                                       \
        changeBegin();                                                          \
        beforeChange(fd, at, (off_t)allowed_);                                  \
        const ssize_t r_ = doWrite(allowed_);                                   \
        const int saved_ = errno;                                               \
        if (r_ > 0 && (fcntl(fd, F_GETFL) & (O_SYNC | O_DSYNC)))                \
            synced(fd);                                                         \
        changeEnd();                                                            \
        if (a_ == A_TEAR)                                                       \
            die();                                                              \
        errno = saved_;                                                         \
        return r_;                                                              \
    } while (0)

// DATA_CALL first numbers the call and decides its fate; then, under the change lock, it saves the
// bytes about to be replaced and makes the real call with the allowed count. A write through an
// O_SYNC or O_DSYNC descriptor counts as synced at once. errno is kept across the bookkeeping that
// follows. A torn write kills the process last, when its half has gone to the file.
ssize_t write(int fd, const void* buf, size_t count)
{
    // Calls on anything else go on uncounted, so the numbers depend on changes to files and
    // folders alone.
    if (!ACTIVE || !isUserFd(fd))
        return get_write()(fd, buf, count);
// DATA_CALL passes the allowed count as k. It also returns from the hook itself, so nothing placed
// after it would run.
#define DO(k) get_write()(fd, buf, k)
    // The macro puts the offset expression in twice, both times before the real write moves the
    // position, so both uses see where the write starts.
    DATA_CALL("write", fd, currentOffset(fd), count, DO);
#undef DO
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_pwrite()(fd, buf, count, offset);
#define DO(k) get_pwrite()(fd, buf, k, offset)
    DATA_CALL("pwrite", fd, offset, count, DO);
#undef DO
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_pwrite64()(fd, buf, count, offset);
#define DO(k) get_pwrite64()(fd, buf, k, offset)
    // Logged as pwrite, so a log reads the same whichever name the program was built to call.
    DATA_CALL("pwrite", fd, offset, count, DO);
#undef DO
}

// A copy of `iov` holding only its first `limit` bytes.
static int clipIov(const struct iovec* iov, int count, size_t limit, struct iovec* out, int max)
{
    // Cuts the list to `limit` bytes: pieces of 10 and 10 with a limit of 15 become 10 and 5, and
    // 2 is returned. The caller's array is left as it was, since it is const and the caller may go
    // on with it after a short count.
    int k = 0;
    for (int i = 0; i < count && k < max && limit > 0; ++i) {
        out[k] = iov[i];
        if (out[k].iov_len > limit)
            out[k].iov_len = limit;
        limit -= out[k].iov_len;
        ++k;
    }
    return k;
}

static size_t iovTotal(const struct iovec* iov, int count)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += iov[i].iov_len;
    return total;
}

// Linux takes at most 1024 pieces in one call (IOV_MAX); a longer list goes to the real function
// uncounted, to be refused there. The bound also fixes the size of the copies on the stack.
#define MAX_IOV 1024

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    if (!ACTIVE || !isUserFd(fd) || count > MAX_IOV)
        return get_writev()(fd, iov, count);
    struct iovec clipped[MAX_IOV];
// clipIov fills `clipped` and gives its count while the arguments are evaluated, so before the
// real call starts.
#define DO(k) get_writev()(fd, clipped, clipIov(iov, count, k, clipped, MAX_IOV))
    DATA_CALL("writev", fd, currentOffset(fd), iovTotal(iov, count), DO);
#undef DO
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    if (!ACTIVE || !isUserFd(fd) || count > MAX_IOV)
        return get_pwritev()(fd, iov, count, offset);
    struct iovec clipped[MAX_IOV];
#define DO(k) get_pwritev()(fd, clipped, clipIov(iov, count, k, clipped, MAX_IOV), offset)
    DATA_CALL("pwritev", fd, offset, iovTotal(iov, count), DO);
#undef DO
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset)
{
    if (!ACTIVE || !isUserFd(fd) || count > MAX_IOV)
        return get_pwritev64()(fd, iov, count, offset);
    struct iovec clipped[MAX_IOV];
#define DO(k) get_pwritev64()(fd, clipped, clipIov(iov, count, k, clipped, MAX_IOV), offset)
    DATA_CALL("pwritev", fd, offset, iovTotal(iov, count), DO);
#undef DO
}

ssize_t pwritev2(int fd, const struct iovec* iov, int count, off_t offset, int flags)
{
    if (!ACTIVE || !isUserFd(fd) || count > MAX_IOV)
        return get_pwritev2()(fd, iov, count, offset, flags);
    struct iovec clipped[MAX_IOV];
#define DO(k) get_pwritev2()(fd, clipped, clipIov(iov, count, k, clipped, MAX_IOV), offset, flags)
    // An offset of -1 means the current position, as with writev, so the place is looked up.
    DATA_CALL("pwritev", fd, offset < 0 ? currentOffset(fd) : offset, iovTotal(iov, count), DO);
#undef DO
}

ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t length, unsigned flags)
{
    if (!ACTIVE || !isUserFd(out))
        return get_copy_file_range()(in, inAt, out, outAt, length, flags);
#define DO(k) get_copy_file_range()(in, inAt, out, outAt, k, flags)
    // The offset is read before the call, since the kernel moves *outAt on by what it copied. The
    // input file does not change, so only `out` is checked and saved.
    DATA_CALL("copy_file_range", out, outAt ? *outAt : currentOffset(out), length, DO);
#undef DO
}

ssize_t sendfile(int out, int in, off_t* inAt, size_t count)
{
    if (!ACTIVE || !isUserFd(out))
        return get_sendfile()(out, in, inAt, count);
#define DO(k) get_sendfile()(out, in, inAt, k)
    // sendfile writes at the output's own position; inAt is about the input.
    DATA_CALL("sendfile", out, currentOffset(out), count, DO);
#undef DO
}

ssize_t sendfile64(int out, int in, off64_t* inAt, size_t count)
{
    if (!ACTIVE || !isUserFd(out))
        return get_sendfile64()(out, in, inAt, count);
#define DO(k) get_sendfile64()(out, in, inAt, k)
    DATA_CALL("sendfile", out, currentOffset(out), count, DO);
#undef DO
}

// ---------------------------------------------------------------- sizes

static int truncateFd(int fd, off64_t length, int (*real)(int, off64_t))
{
    const long n = countFd("ftruncate", fd);
    int err = 0;
    if (sizeAction(n, fileSize(fd), length, &err) == A_FAIL) {
        errno = err;
        return -1;
    }
    changeBegin();
    // Saves from the new end to the synced end, which is what shrinking loses; it has to come
    // before the real call.
    beforeChange(fd, length, -1);
    const int r = real(fd, length);
    changeEnd();
    return r;
}

static int ftruncate64Real(int fd, off64_t length)
{
    return get_ftruncate64()(fd, length);
}

int ftruncate(int fd, off_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_ftruncate()(fd, length);
    return truncateFd(fd, length, ftruncate64Real);
}

int ftruncate64(int fd, off64_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_ftruncate64()(fd, length);
    return truncateFd(fd, length, ftruncate64Real);
}

static int truncatePath(const char* path, off64_t length)
{
    struct stat st;
    const long n = countAt("truncate", AT_FDCWD, path, 0, NULL);
    int err = 0;
    // stat follows links, as truncate does; a path it cannot find is taken as size 0, and the real
    // call then reports the error.
    if (sizeAction(n, stat(path, &st) == 0 ? st.st_size : 0, length, &err) == A_FAIL) {
        errno = err;
        return -1;
    }
    changeBegin();
    beforePathChange(AT_FDCWD, path, length);
    const int r = get_truncate64()(path, length);
    changeEnd();
    return r;
}

int truncate(const char* path, off_t length)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_truncate()(path, length);
    return truncatePath(path, length);
}

int truncate64(const char* path, off64_t length)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_truncate64()(path, length);
    return truncatePath(path, length);
}

static int allocate(int fd, int mode, off64_t at, off64_t length, int posix)
{
    const long n = countFd("fallocate", fd);
    int err = 0;
    // Punching a hole or collapsing a range frees room; anything else may need room.
    const int frees = mode & (FALLOC_FL_PUNCH_HOLE | FALLOC_FL_COLLAPSE_RANGE);
    const off_t size = fileSize(fd);
    // The end the file needs: 200 bytes at 900 in a file of 1000 want 1100, and enospc-grow
    // refuses that. Calls that free room want 0 and so pass sizeAction as shrinking.
    off_t wanted = frees ? 0 : at + length;
    // One byte over the size makes sizeAction refuse the call whatever its range, since allocating
    // may need free blocks even inside the file.
    if (!frees && g_mode == M_ENOSPC_ALL)
        wanted = size + 1;   // no room at all
    if (sizeAction(n, size, wanted, &err) == A_FAIL) {
        // posix_fallocate hands the error back as its result and does not set errno; fallocate
        // returns -1 with errno.
        if (posix)
            return err;
        errno = err;
        return -1;
    }
    changeBegin();
    // Collapsing and inserting shift all that follows `at`, so everything up to the synced end is
    // kept; punching and zeroing touch just the range.
    if (frees || (mode & (FALLOC_FL_ZERO_RANGE | FALLOC_FL_INSERT_RANGE)))
        beforeChange(fd, at, (mode & (FALLOC_FL_COLLAPSE_RANGE | FALLOC_FL_INSERT_RANGE)) ? -1 : length);
    const int r = posix ? get_posix_fallocate64()(fd, at, length) : get_fallocate64()(fd, mode, at, length);
    changeEnd();
    return r;
}

int fallocate(int fd, int mode, off_t at, off_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fallocate()(fd, mode, at, length);
    return allocate(fd, mode, at, length, 0);
}

int fallocate64(int fd, int mode, off64_t at, off64_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fallocate64()(fd, mode, at, length);
    return allocate(fd, mode, at, length, 0);
}

int posix_fallocate(int fd, off_t at, off_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_posix_fallocate()(fd, at, length);
    return allocate(fd, 0, at, length, 1);
}

int posix_fallocate64(int fd, off64_t at, off64_t length)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_posix_fallocate64()(fd, at, length);
    return allocate(fd, 0, at, length, 1);
}

// ---------------------------------------------------------------- syncs

static int syncFd(const char* kind, int fd, int (*real)(int))
{
    const long n = countFd(kind, fd);
    int err = 0;
    // The fault comes before the real sync, so at a power cut on this very call the file still
    // goes back to the sync before it.
    if (plainAction(n, &err) == A_FAIL) {
        errno = err;
        return -1;
    }
    const int r = real(fd);
    // Only a sync that succeeded makes the present content the one to return to.
    if (r == 0)
        synced(fd);
    return r;
}

int fsync(int fd)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fsync()(fd);
    return syncFd("fsync", fd, get_fsync());
}

int fdatasync(int fd)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fdatasync()(fd);
    return syncFd("fdatasync", fd, get_fdatasync());
}

// Not counted, but a sync all the same.
int syncfs(int fd)
{
    const int r = get_syncfs()(fd);
    if (ACTIVE && r == 0)
        syncedAll();
    return r;
}

void sync(void)
{
    get_sync()();
    if (ACTIVE)
        syncedAll();
}

// ---------------------------------------------------------------- names

// A call on names only: counted, then killed, failed or run.
#define NAME_CALL(count, call)                        \
    do {                                              \
        const long n_ = (count);                      \
        int err_ = 0;                                 \
        if (plainAction(n_, &err_) == A_FAIL) {       \
            errno = err_;                             \
            return -1;                                \
        }                                             \
        return (call);                                \
    } while (0)

int rename(const char* from, const char* to)
{
    // Judged by the old name, which is the one that has to exist; a call with a missing source is
    // counted as well and then fails in the real rename.
    if (!ACTIVE || !isUserPath(AT_FDCWD, from))
        return get_rename()(from, to);
    NAME_CALL(countAt("rename", AT_FDCWD, from, AT_FDCWD, to), get_rename()(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (!ACTIVE || !isUserPath(fromDir, from))
        return get_renameat()(fromDir, from, toDir, to);
    NAME_CALL(countAt("rename", fromDir, from, toDir, to), get_renameat()(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    if (!ACTIVE || !isUserPath(fromDir, from))
        return get_renameat2()(fromDir, from, toDir, to, flags);
    NAME_CALL(countAt("rename", fromDir, from, toDir, to), get_renameat2()(fromDir, from, toDir, to, flags));
}

int link(const char* from, const char* to)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, from))
        return get_link()(from, to);
    NAME_CALL(countAt("link", AT_FDCWD, from, AT_FDCWD, to), get_link()(from, to));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    // An O_TMPFILE file is linked by its descriptor (an empty name or /proc/self/fd/N).
    if (!ACTIVE || !isUserPath(toDir, to))
        return get_linkat()(fromDir, from, toDir, to, flags);
    NAME_CALL(countAt("link", fromDir, from, toDir, to), get_linkat()(fromDir, from, toDir, to, flags));
}

int symlink(const char* target, const char* path)
{
    // The new link is what counts; `target` is just text that need not name a file, so it is
    // neither checked nor logged.
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_symlink()(target, path);
    NAME_CALL(countAt("symlink", AT_FDCWD, path, 0, NULL), get_symlink()(target, path));
}

int symlinkat(const char* target, int dir, const char* path)
{
    if (!ACTIVE || !isUserPath(dir, path))
        return get_symlinkat()(target, dir, path);
    NAME_CALL(countAt("symlink", dir, path, 0, NULL), get_symlinkat()(target, dir, path));
}

int unlink(const char* path)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_unlink()(path);
    NAME_CALL(countAt("unlink", AT_FDCWD, path, 0, NULL), get_unlink()(path));
}

int unlinkat(int dir, const char* path, int flags)
{
    if (!ACTIVE || !isUserPath(dir, path))
        return get_unlinkat()(dir, path, flags);
    // unlinkat removes a folder when given AT_REMOVEDIR, so the kind in the log follows the flag.
    NAME_CALL(countAt((flags & AT_REMOVEDIR) ? "rmdir" : "unlink", dir, path, 0, NULL),
              get_unlinkat()(dir, path, flags));
}

int remove(const char* path)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_remove()(path);
    NAME_CALL(countAt("unlink", AT_FDCWD, path, 0, NULL), get_remove()(path));
}

int rmdir(const char* path)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_rmdir()(path);
    NAME_CALL(countAt("rmdir", AT_FDCWD, path, 0, NULL), get_rmdir()(path));
}

int mkdir(const char* path, mode_t mode)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_mkdir()(path, mode);
    NAME_CALL(countAt("mkdir", AT_FDCWD, path, 0, NULL), get_mkdir()(path, mode));
}

int mkdirat(int dir, const char* path, mode_t mode)
{
    if (!ACTIVE || !isUserPath(dir, path))
        return get_mkdirat()(dir, path, mode);
    NAME_CALL(countAt("mkdir", dir, path, 0, NULL), get_mkdirat()(dir, path, mode));
}

// ---------------------------------------------------------------- creating and emptying files

static int changesOnOpen(int flags)
{
    // O_TMPFILE holds the O_DIRECTORY bit too, so it is compared whole: testing for any of its
    // bits would take a plain open of a folder for it.
    return (flags & O_CREAT) || (flags & O_TRUNC) || (flags & O_TMPFILE) == O_TMPFILE;
}

// open, openat and their 64-bit names: `real` opens.
static int openCommon(int dir, const char* path, int flags, mode_t mode,
                      int (*real)(int, const char*, int, mode_t))
{
    // Opening an existing file for writing without these flags changes nothing yet, so it is not
    // counted; the writes that follow are.
    if (!ACTIVE || !changesOnOpen(flags) || !isUserPath(dir, path))
        return real(dir, path, flags, mode);
    struct stat st;
    // Looked up before the call, because afterwards a new file cannot be told from an old one.
    // With O_TMPFILE the path names a folder that exists, so that flag is asked about separately.
    const int existed = fstatat(dir, path, &st, 0) == 0;
    const int tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    const long n = countAt(tmpfile ? "open-tmpfile" : (flags & O_TRUNC) ? "open-trunc" : "open-creat", dir, path, 0, NULL);
    int err = 0;
    if (plainAction(n, &err) == A_FAIL) {
        errno = err;
        return -1;
    }
    changeBegin();
    if (existed && !tmpfile && (flags & O_TRUNC) && S_ISREG(st.st_mode))
        beforePathChange(dir, path, 0);
    const int fd = real(dir, path, flags, mode);
    if (fd >= 0 && (!existed || tmpfile))
        madeFile(fd);
    changeEnd();
    return fd;
}

static int realOpenAt(int dir, const char* path, int flags, mode_t mode)
{
    return get_openat()(dir, path, flags, mode);
}

static int realOpenAt64(int dir, const char* path, int flags, mode_t mode)
{
    return get_openat64()(dir, path, flags, mode);
}

// open has no folder argument; the hooks pass AT_FDCWD along with it, for which open and openat
// agree.
static int realOpen(int dir, const char* path, int flags, mode_t mode)
{
    (void)dir;
    return get_open()(path, flags, mode);
}

static int realOpen64(int dir, const char* path, int flags, mode_t mode)
{
    (void)dir;
    return get_open64()(path, flags, mode);
}

// Reads the third argument only when the flags promise it: callers leave it out otherwise, and
// fetching it then is undefined. `last` names the final fixed parameter, as va_start asks.
#define OPEN_MODE(flags, last)                                  \
    mode_t mode = 0;                                            \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) { \
        va_list ap;                                             \
        va_start(ap, last);                                     \
        mode = va_arg(ap, mode_t);                              \
        va_end(ap);                                             \
    }

int open(const char* path, int flags, ...)
{
    OPEN_MODE(flags, flags)
    return openCommon(AT_FDCWD, path, flags, mode, realOpen);
}

int open64(const char* path, int flags, ...)
{
    OPEN_MODE(flags, flags)
    return openCommon(AT_FDCWD, path, flags, mode, realOpen64);
}

int openat(int dir, const char* path, int flags, ...)
{
    OPEN_MODE(flags, flags)
    return openCommon(dir, path, flags, mode, realOpenAt);
}

int openat64(int dir, const char* path, int flags, ...)
{
    OPEN_MODE(flags, flags)
    return openCommon(dir, path, flags, mode, realOpenAt64);
}

// The fortified forms, called when the compiler cannot see the flags.
int __open_2(const char* path, int flags)
{
    // No mode comes with this form, as it serves calls without O_CREAT; 0 fills the place.
    return openCommon(AT_FDCWD, path, flags, 0, realOpen);
}

int __open64_2(const char* path, int flags)
{
    return openCommon(AT_FDCWD, path, flags, 0, realOpen64);
}

int __openat_2(int dir, const char* path, int flags)
{
    return openCommon(dir, path, flags, 0, realOpenAt);
}

int __openat64_2(int dir, const char* path, int flags)
{
    return openCommon(dir, path, flags, 0, realOpenAt64);
}

int creat(const char* path, mode_t mode)
{
    return openCommon(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode, realOpen);
}

int creat64(const char* path, mode_t mode)
{
    return openCommon(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode, realOpen64);
}

static FILE* fopenCommon(const char* path, const char* how, FILE* (*real)(const char*, const char*))
{
    // w makes or empties a file and a makes one when it is missing; r and r+ do neither and go
    // straight on.
    const int truncates = strchr(how, 'w') != NULL;
    if (!ACTIVE || !(truncates || strchr(how, 'a')) || !isUserPath(AT_FDCWD, path))
        return real(path, how);
    struct stat st;
    const int existed = stat(path, &st) == 0;
    const long n = countAt(truncates ? "open-trunc" : "open-creat", AT_FDCWD, path, 0, NULL);
    int err = 0;
    if (plainAction(n, &err) == A_FAIL) {
        errno = err;
        return NULL;
    }
    changeBegin();
    if (existed && truncates && S_ISREG(st.st_mode))
        beforePathChange(AT_FDCWD, path, 0);
    FILE* f = real(path, how);
    if (f && !existed)
        madeFile(fileno(f));
    changeEnd();
    return f;
}

FILE* fopen(const char* path, const char* how)
{
    return fopenCommon(path, how, get_fopen());
}

FILE* fopen64(const char* path, const char* how)
{
    return fopenCommon(path, how, get_fopen64());
}

// mkstemp and its kin: `make` makes the file.
#define MAKE_TEMP(templ, make)                          \
    do {                                                \
        if (!ACTIVE)                                    \
            return make;                                \
        const long n_ = countAt("mkstemp", AT_FDCWD, templ, 0, NULL); \
        int err_ = 0;                                   \
        if (plainAction(n_, &err_) == A_FAIL) {         \
            errno = err_;                               \
            return -1;                                  \
        }                                               \
        const int fd_ = make;                           \
        madeFile(fd_);                                  \
        return fd_;                                     \
    } while (0)

// The log shows the template with its X's, since it is written before the real call fills in the
// name. A call that succeeds has made a new file, so it is tracked as empty without looking
// whether it existed.
int mkstemp(char* templ) { MAKE_TEMP(templ, get_mkstemp()(templ)); }
int mkstemp64(char* templ) { MAKE_TEMP(templ, get_mkstemp64()(templ)); }
int mkostemp(char* templ, int flags) { MAKE_TEMP(templ, get_mkostemp()(templ, flags)); }
int mkostemp64(char* templ, int flags) { MAKE_TEMP(templ, get_mkostemp64()(templ, flags)); }
int mkstemps(char* templ, int suffix) { MAKE_TEMP(templ, get_mkstemps()(templ, suffix)); }
int mkostemps(char* templ, int suffix, int flags) { MAKE_TEMP(templ, get_mkostemps()(templ, suffix, flags)); }

char* mkdtemp(char* templ)
{
    if (!ACTIVE)
        return get_mkdtemp()(templ);
    // A folder has no content to track, so the call is just counted.
    const long n = countAt("mkdtemp", AT_FDCWD, templ, 0, NULL);
    int err = 0;
    if (plainAction(n, &err) == A_FAIL) {
        errno = err;
        return NULL;
    }
    return get_mkdtemp()(templ);
}

// ---------------------------------------------------------------- modes, owners, times

int chmod(const char* path, mode_t mode)
{
    // Modes, owners and times are counted but not put back at a power cut, which restores content
    // and size.
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_chmod()(path, mode);
    NAME_CALL(countAt("chmod", AT_FDCWD, path, 0, NULL), get_chmod()(path, mode));
}

int fchmod(int fd, mode_t mode)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fchmod()(fd, mode);
    NAME_CALL(countFd("chmod", fd), get_fchmod()(fd, mode));
}

int fchmodat(int dir, const char* path, mode_t mode, int flags)
{
    if (!ACTIVE || !isUserPath(dir, path))
        return get_fchmodat()(dir, path, mode, flags);
    NAME_CALL(countAt("chmod", dir, path, 0, NULL), get_fchmodat()(dir, path, mode, flags));
}

int chown(const char* path, uid_t uid, gid_t gid)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_chown()(path, uid, gid);
    NAME_CALL(countAt("chown", AT_FDCWD, path, 0, NULL), get_chown()(path, uid, gid));
}

int lchown(const char* path, uid_t uid, gid_t gid)
{
    if (!ACTIVE || !isUserPath(AT_FDCWD, path))
        return get_lchown()(path, uid, gid);
    NAME_CALL(countAt("chown", AT_FDCWD, path, 0, NULL), get_lchown()(path, uid, gid));
}

int fchown(int fd, uid_t uid, gid_t gid)
{
    if (!ACTIVE || !isUserFd(fd))
        return get_fchown()(fd, uid, gid);
    NAME_CALL(countFd("chown", fd), get_fchown()(fd, uid, gid));
}

int fchownat(int dir, const char* path, uid_t uid, gid_t gid, int flags)
{
    if (!ACTIVE || !isUserPath(dir, path))
        return get_fchownat()(dir, path, uid, gid, flags);
    NAME_CALL(countAt("chown", dir, path, 0, NULL), get_fchownat()(dir, path, uid, gid, flags));
}

// glibc declares the path of utimensat never null, but a null path (the file open as `dir`)
// is how futimens is made: the test is kept out of the compiler's sight.
__attribute__((noinline)) static int isNull(const void* p)
{
    return p == NULL;
}

int utimensat(int dir, const char* path, const struct timespec times[2], int flags)
{
    // With a null path the file is the one open as `dir`, so the descriptor test takes the place
    // of the path test.
    if (!ACTIVE || (isNull(path) ? !isUserFd(dir) : !isUserPath(dir, path)))
        return get_utimensat()(dir, path, times, flags);
    NAME_CALL(isNull(path) ? countFd("utimens", dir) : countAt("utimens", dir, path, 0, NULL),
              get_utimensat()(dir, path, times, flags));
}

int futimens(int fd, const struct timespec times[2])
{
    if (!ACTIVE || !isUserFd(fd))
        return get_futimens()(fd, times);
    NAME_CALL(countFd("utimens", fd), get_futimens()(fd, times));
}

// ---------------------------------------------------------------- syscall()

// The calls above made through syscall() (a libc without a wrapper for them) take the same
// way; everything else goes straight through.
long syscall(long number, ...)
{
    // Six is the most arguments a Linux system call takes; they are fetched as longs before the
    // number is looked at and cast back to their types below.
    va_list ap;
    va_start(ap, number);
    long a[6];
    for (int i = 0; i < 6; ++i)
        a[i] = va_arg(ap, long);
    va_end(ap);
    // The hooks are called by name, so the call is counted there, and they return -1 with errno
    // set just as syscall does.
    if (ACTIVE) {
        switch (number) {
        case SYS_rename:
            return rename((const char*)a[0], (const char*)a[1]);
        case SYS_renameat:
            return renameat((int)a[0], (const char*)a[1], (int)a[2], (const char*)a[3]);
        case SYS_renameat2:
            return renameat2((int)a[0], (const char*)a[1], (int)a[2], (const char*)a[3], (unsigned)a[4]);
        case SYS_linkat:
            return linkat((int)a[0], (const char*)a[1], (int)a[2], (const char*)a[3], (int)a[4]);
        case SYS_unlinkat:
            return unlinkat((int)a[0], (const char*)a[1], (int)a[2]);
        case SYS_fsync:
            return fsync((int)a[0]);
        case SYS_fdatasync:
            return fdatasync((int)a[0]);
        case SYS_copy_file_range:
            return copy_file_range((int)a[0], (off64_t*)a[1], (int)a[2], (off64_t*)a[3], (size_t)a[4], (unsigned)a[5]);
        case SYS_pwrite64:
            return pwrite64((int)a[0], (const void*)a[1], (size_t)a[2], (off64_t)a[3]);
        case SYS_write:
            return write((int)a[0], (const void*)a[1], (size_t)a[2]);
        case SYS_fallocate:
            return fallocate((int)a[0], (int)a[1], (off_t)a[2], (off_t)a[3]);
        default:
            break;
        }
    }
    return get_syscall()(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

// ---------------------------------------------------------------- set-up and exit

static void dropFromEnvironment(void)
{
    unsetenv("QZF_MODE");
    unsetenv("QZF_AT");
    unsetenv("QZF_LOG");
    unsetenv("LD_PRELOAD");
}

__attribute__((constructor)) static void start(void)
{
    const char* mode = getenv("QZF_MODE");
    const char* at = getenv("QZF_AT");
    const char* log = getenv("QZF_LOG");
    static const struct {
        const char* name;
        int mode;
    } modes[] = {{"count", M_COUNT},        {"kill", M_KILL},         {"tear", M_TEAR},
                 {"eio", M_EIO},            {"enospc-grow", M_ENOSPC_GROW}, {"enospc-all", M_ENOSPC_ALL},
                 {"powercut", M_POWERCUT},  {"powercut-exit", M_POWERCUT_EXIT}};
    if (mode) {
        for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i)
            if (strcmp(mode, modes[i].name) == 0)
                g_mode = modes[i].mode;
        // An unknown name, the empty one included, ends the program before main; running on
        // without faults would look like a run that survived them.
        if (g_mode == M_OFF) {
            static const char msg[] = "faultinject: unknown QZF_MODE\n";
            writeAllReal(2, msg, sizeof msg - 1);
            _exit(125);
        }
    }
    if (at) {
        char* end = NULL;
        g_at = strtol(at, &end, 10);
        // "15,16,18" gives g_at 15 and two further numbers; g_more has room for eight, and what
        // follows is ignored.
        while (*end == ',' && g_moreCount < (int)(sizeof g_more / sizeof g_more[0]))
            g_more[g_moreCount++] = strtol(end + 1, &end, 10);
    }
    g_tracking = g_mode == M_POWERCUT || g_mode == M_POWERCUT_EXIT;
    // g_mode is set already, so the real open is used to keep the log itself out of the count.
    if (log && *log)
        g_logFd = keepFd(get_open()(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    // Comes last, since unsetenv may invalidate the strings that getenv returned.
    dropFromEnvironment();
}

__attribute__((destructor)) static void stop(void)
{
    if (g_mode == M_POWERCUT_EXIT) {
        // Reached on a normal exit or a return from main, not after _exit or a kill. The lock is
        // not released, so a thread still running cannot change files through the hooks after they
        // were put back.
        pthread_rwlock_wrlock(&g_changeLock);
        revertAll();
    }
    // The total tells which numbers QZF_AT can take for the same run.
    if (g_logFd >= 0 && g_mode == M_COUNT) {
        char line[64];
        const int len = snprintf(line, sizeof line, "# %ld calls\n", __atomic_load_n(&g_count, __ATOMIC_SEQ_CST));
        writeAllReal(g_logFd, line, (size_t)len);
    }
}
