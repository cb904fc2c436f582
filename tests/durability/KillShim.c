/* Preloaded into the game: counts the calls that change files under one directory and, when asked,
 * kills the process right before one of them.
 *
 *   KILLSHIM_DIR      absolute directory whose files are watched (required; nothing is counted without it)
 *   KILLSHIM_KILL_AT  SIGKILL the process right before the Nth counted call
 *   KILLSHIM_REPORT   file that receives the number of counted calls when the process exits
 *   KILLSHIM_TRACE    file that receives one line per counted call: "N call path"
 */
#define _GNU_SOURCE
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Descriptors from this number up are not tracked, so calls on them go uncounted. */
enum { kMaxFds = 4096 };

/* The watched directory without trailing slashes. A length of 0 switches counting off, which is
   the state until start() has accepted a directory. */
static char watched[PATH_MAX];
static size_t watchedLength;
/* Stays 0 when no kill is asked for; call numbers begin at 1, so 0 matches none of them. */
static long killAt;
static long counted;
static FILE* trace;
/* The path each open descriptor under the watched directory was opened with; NULL for any other. */
static char* fdPaths[kMaxFds];
/* Guards fdPaths and the trace lines. It is not recursive, so a function holding it must not call
   another one here that takes it, such as changing() or remember(). */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* The next definition of a call, looked up once per call site. */
#define REAL(name)                                                  \
    (__extension__({                                                \
        static __typeof__(&name) next_;                             \
        if (!next_) next_ = (__typeof__(&name))realFunction(#name); \
        next_;                                                      \
    }))

/* RTLD_NEXT searches the libraries loaded after this one, which is how a wrapper reaches the real
   call instead of itself. Without a target there is nothing sensible to return to the caller, so
   the process aborts. */
static void* realFunction(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "kill shim: no %s to forward to\n", name);
        abort();
    }
    return function;
}

__attribute__((constructor)) static void start(void) {
    const char* dir = getenv("KILLSHIM_DIR");
    /* Returning here leaves watchedLength at 0, so the wrappers just forward and the kill and
       trace settings are never read. A directory as long as the buffer is refused too, as its
       terminator would not fit. */
    if (!dir || dir[0] != '/' || strlen(dir) >= sizeof watched) return;
    strcpy(watched, dir);
    /* Trailing slashes have to go because underWatched() expects the separator right after the
       prefix: "/tmp/home/" becomes "/tmp/home". A lone "/" is kept. */
    watchedLength = strlen(watched);
    while (watchedLength > 1 && watched[watchedLength - 1] == '/') watched[--watchedLength] = '\0';
    const char* at = getenv("KILLSHIM_KILL_AT");
    if (at) killAt = atol(at);
    const char* tracePath = getenv("KILLSHIM_TRACE");
    if (tracePath) trace = fopen(tracePath, "we");
}

/* SIGKILL runs no destructors, so a killed process leaves no report; the count is written on a
   normal exit. */
__attribute__((destructor)) static void finish(void) {
    const char* report = getenv("KILLSHIM_REPORT");
    FILE* out = report ? fopen(report, "we") : NULL;
    if (out) {
        fprintf(out, "%ld\n", counted);
        fclose(out);
    }
    if (trace) fclose(trace);
}

/* Compares text, without resolving links or "..". With "/tmp/home" watched, "/tmp/home" and
   "/tmp/home/a" match, but "/tmp/home2/a" does not, because the character after the prefix is
   neither the end nor a slash. */
static int underWatched(const char* path) {
    if (watchedLength == 0 || strncmp(path, watched, watchedLength) != 0) return 0;
    return path[watchedLength] == '\0' || path[watchedLength] == '/';
}

static int fdWatched(int fd) {
    if (fd < 0 || fd >= kMaxFds) return 0;
    pthread_mutex_lock(&lock);
    const int result = fdPaths[fd] != NULL;
    pthread_mutex_unlock(&lock);
    return result;
}

/* snprintf returns the length it needed, less the terminator. For a size of 4096, 4095 fits, while
   4096 means the text was cut. */
static int fits(int written, size_t size) { return written >= 0 && (size_t)written < size; }

/* Resolves a path against a directory descriptor the way the *at calls do, into `out`;
 * returns 0 when the base is a descriptor we do not know or the result is too long. */
static int resolve(int dirfd, const char* path, char* out, size_t size) {
    /* As in the *at calls themselves, an absolute path makes dirfd irrelevant. */
    if (path[0] == '/') return fits(snprintf(out, size, "%s", path), size);
    if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        return getcwd(cwd, sizeof cwd) && fits(snprintf(out, size, "%s/%s", cwd, path), size);
    }
    int known = 0;
    pthread_mutex_lock(&lock);
    /* Only descriptors opened under the watched directory have a path here. If 5 was opened as
       "/tmp/home", then "a" against 5 becomes "/tmp/home/a"; a relative path against any other
       descriptor counts as unwatched. */
    if (dirfd >= 0 && dirfd < kMaxFds && fdPaths[dirfd])
        known = fits(snprintf(out, size, "%s/%s", fdPaths[dirfd], path), size);
    pthread_mutex_unlock(&lock);
    return known;
}

/* `resolved` needs room for PATH_MAX bytes, and its content may be relied on only when the result
   is nonzero. */
static int pathWatched(int dirfd, const char* path, char* resolved) {
    return path && resolve(dirfd, path, resolved, PATH_MAX) && underWatched(resolved);
}

/* Keeps its own copy of the path, since the caller's buffer is usually on the stack. A NULL path
   clears the entry. */
static void remember(int fd, const char* path) {
    if (fd < 0 || fd >= kMaxFds) return;
    pthread_mutex_lock(&lock);
    free(fdPaths[fd]);
    fdPaths[fd] = path ? strdup(path) : NULL;
    pthread_mutex_unlock(&lock);
}

/* Called right before a file-changing call goes ahead. */
static void changing(const char* call, const char* path) {
    /* The atomic increment gives every call its own number even when threads write at once, so at
       most one call can match killAt. */
    const long n = __atomic_add_fetch(&counted, 1, __ATOMIC_SEQ_CST);
    if (trace) {
        pthread_mutex_lock(&lock);
        fprintf(trace, "%ld %s %s\n", n, call, path);
        /* Flushed at once, because SIGKILL would discard a line still in the stream's buffer, and
           the line for the fatal call is written just before the kill. */
        fflush(trace);
        pthread_mutex_unlock(&lock);
    }
    /* SIGKILL cannot be caught, so the game gets no chance to clean up. With killAt 3, calls 1 and
       2 were allowed through and call 3 is never forwarded by its thread. */
    if (killAt > 0 && n == killAt) kill(getpid(), SIGKILL);
}

static void changingFd(const char* call, int fd) {
    if (!fdWatched(fd)) return;
    char path[PATH_MAX];
    pthread_mutex_lock(&lock);
    /* The path is copied under the lock because close() frees the stored one; the lock is then
       released, as changing() may take it again. */
    snprintf(path, sizeof path, "%s", fdPaths[fd]);
    pthread_mutex_unlock(&lock);
    changing(call, path);
}

static void changingPath(const char* call, int dirfd, const char* path) {
    char resolved[PATH_MAX];
    if (pathWatched(dirfd, path, resolved)) changing(call, resolved);
}

/* O_RDONLY is zero and has no bit to test, so the flags that allow or cause a change are tested
   instead. Opening an existing file with O_CREAT counts as well. */
static int changesFile(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

/* O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared; a simple bit test would
   take a plain directory open for one that carries a mode. */
static int takesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

static int openedAt(int (*real)(int, const char*, int, ...), const char* call, int dirfd, const char* path,
                    int flags, mode_t mode) {
    char resolved[PATH_MAX];
    const int watchedPath = pathWatched(dirfd, path, resolved);
    /* Has to come before the real open, which may already create or empty the file. */
    if (watchedPath && changesFile(flags)) changing(call, resolved);
    const int fd = real(dirfd, path, flags, mode);
    /* Read-only opens are remembered too: a directory opened that way can later be synced or serve
       as the base of a relative path. For an unwatched path, NULL clears whatever an earlier use
       of the same number left behind. */
    if (fd >= 0) remember(fd, watchedPath ? resolved : NULL);
    return fd;
}

/* The mode is an optional argument, and reading it when the caller passed none is undefined, so
   the flags decide. */
static mode_t modeArgument(int flags, va_list args) { return takesMode(flags) ? va_arg(args, mode_t) : 0; }

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(REAL(openat), "openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(REAL(openat64), "openat64", dirfd, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    /* openat with AT_FDCWD does the same as open, so one helper serves both; the trace still names
       the call the game made. */
    return openedAt(REAL(openat), "open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(REAL(openat64), "open64", AT_FDCWD, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    return openedAt(REAL(openat), "creat", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

/* Writes through a stream do not come back through this library; opening one for writing is what counts. */
static int streamChanges(const char* mode) { return strpbrk(mode, "wa+") != NULL; }

FILE* fopen(const char* path, const char* mode) {
    char resolved[PATH_MAX];
    /* "r+" and "a" count, "r" does not. The stream's descriptor is not remembered. */
    if (pathWatched(AT_FDCWD, path, resolved) && streamChanges(mode)) changing("fopen", resolved);
    return REAL(fopen)(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    char resolved[PATH_MAX];
    if (pathWatched(AT_FDCWD, path, resolved) && streamChanges(mode)) changing("fopen64", resolved);
    return REAL(fopen64)(path, mode);
}

int close(int fd) {
    /* Forgotten before the real close: once the number is free, another thread may be given it,
       and clearing afterwards would wipe that thread's new entry. */
    remember(fd, NULL);
    return REAL(close)(fd);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    changingFd("write", fd);
    return REAL(write)(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    changingFd("pwrite", fd);
    return REAL(pwrite)(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    changingFd("pwrite64", fd);
    return REAL(pwrite64)(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    changingFd("writev", fd);
    return REAL(writev)(fd, parts, count);
}

int ftruncate(int fd, off_t length) {
    changingFd("ftruncate", fd);
    return REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    changingFd("ftruncate64", fd);
    return REAL(ftruncate64)(fd, length);
}

int truncate(const char* path, off_t length) {
    changingPath("truncate", AT_FDCWD, path);
    return REAL(truncate)(path, length);
}

int truncate64(const char* path, off64_t length) {
    changingPath("truncate64", AT_FDCWD, path);
    return REAL(truncate64)(path, length);
}

/* Alters no content but is counted like a write, so a kill can land between a write and its sync. */
int fsync(int fd) {
    changingFd("fsync", fd);
    return REAL(fsync)(fd);
}

int fdatasync(int fd) {
    changingFd("fdatasync", fd);
    return REAL(fdatasync)(fd);
}

/* A rename counts when either end is watched. */
static void renamedAt(const char* call, int fromDir, const char* from, int toDir, const char* to) {
    char fromPath[PATH_MAX];
    char toPath[PATH_MAX];
    const int fromWatched = pathWatched(fromDir, from, fromPath);
    const int toWatched = pathWatched(toDir, to, toPath);
    /* Counted once even when both ends are watched. The trace gets the destination, or the source
       when a file is moved out of the watched directory. */
    if (fromWatched || toWatched) changing(call, toWatched ? toPath : fromPath);
}

int rename(const char* from, const char* to) {
    renamedAt("rename", AT_FDCWD, from, AT_FDCWD, to);
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    renamedAt("renameat", fromDir, from, toDir, to);
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    renamedAt("renameat2", fromDir, from, toDir, to);
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    changingPath("unlink", AT_FDCWD, path);
    return REAL(unlink)(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    changingPath("unlinkat", dirfd, path);
    return REAL(unlinkat)(dirfd, path, flags);
}

/* The C library's own remove() reaches unlink without passing through us. */
int remove(const char* path) {
    changingPath("remove", AT_FDCWD, path);
    return REAL(remove)(path);
}

int rmdir(const char* path) {
    changingPath("rmdir", AT_FDCWD, path);
    return REAL(rmdir)(path);
}

/* Creating the watched directory itself counts too, since underWatched() accepts an exact match. */
int mkdir(const char* path, mode_t mode) {
    changingPath("mkdir", AT_FDCWD, path);
    return REAL(mkdir)(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    changingPath("mkdirat", dirfd, path);
    return REAL(mkdirat)(dirfd, path, mode);
}
