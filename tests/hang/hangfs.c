/*
 * hangfs: a pass-through file system whose calls can be made to hang, the tests' stand-in for a
 * network share that stops answering or a disk that does not wake up.
 *
 *   hangfs <backing-dir> <mountpoint> <control-dir> [fuse options...]
 *
 * Mirrors backing-dir at mountpoint, and is driven by files in control-dir, which lies outside the
 * mount so that a test (Python, or a Windows program under Wine through Z:) can drive it while the
 * mount itself answers nothing:
 *   ready     written once the mount answers; removed again when it goes
 *   hang      while it exists, every call waits at the door until it is removed (a minute at
 *             most)
 *   delay_ms  a number of milliseconds each call sleeps before it is served
 *   waiting   written by hangfs: how many calls wait at the door now, then a line for each,
 *             "<pid> <command> <operation> <path>" (a test tells by it that the program's call
 *             has reached the mount, and whose call is left waiting)
 *
 * A waiting call gives up with EINTR when the kernel says its caller was interrupted (the caller
 * was killed, or its process is ending): a process stuck here can still be ended, as on a network
 * mount whose waits are killable, so that a test sees whether the program itself held on. One
 * call the kernel does not interrupt: the flush of a file closed as its process ends. A process
 * that ends with a file open on the hung mount waits for it, as on any FUSE mount that stops
 * answering; a program that must end at once keeps no file open there. Calls
 * waiting when the file system is stopped (SIGTERM, SIGINT) are let through, so that it unmounts.
 * Only the kernel's bookkeeping (release of files and folders) passes the door unchecked: it has
 * no caller waiting for it.
 *
 * The kernel caches no attributes or names (timeouts 0), so every lookup reaches the door.
 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <fuse.h>
#include <fuse_lowlevel.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static int backing = -1;      /* the backing folder, opened once */
static int control = -1;      /* the control folder */
static char ready_path[PATH_MAX];

enum { POLL_MS = 20 };
/* A call waits a minute at most: a test killed before it could release its mount leaves no
 * process stuck for good. */
enum { MAX_WAIT_MS = 60000 };

/* The calls waiting at the door now, for the file `waiting`: a test that finds a call waiting
 * where none should learn whose it is. */
enum { MAX_WAITERS = 256 };
struct waiter {
    int used;
    pid_t pid;
    const char *op;
    char path[200];
};
static pthread_mutex_t waiting_lock = PTHREAD_MUTEX_INITIALIZER;
static struct waiter waiters[MAX_WAITERS];
static int waiting = 0;

/* Writes `waiting` whole: the count on its first line, then one line for each waiting call,
 * "<pid> <command> <operation> <path>". Called with waiting_lock held. */
static void write_waiting(void)
{
    int fd = openat(control, "waiting.new", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    dprintf(fd, "%d\n", waiting);
    for (int i = 0; i < MAX_WAITERS; i++) {
        if (!waiters[i].used)
            continue;
        char comm_path[64], comm[64] = "?";
        snprintf(comm_path, sizeof comm_path, "/proc/%d/comm", (int)waiters[i].pid);
        int c = open(comm_path, O_RDONLY | O_CLOEXEC);
        if (c >= 0) {
            ssize_t n = read(c, comm, sizeof comm - 1);
            comm[n > 0 ? n : 0] = '\0';
            comm[strcspn(comm, "\n")] = '\0';
            close(c);
        }
        dprintf(fd, "%d %s %s %s\n", (int)waiters[i].pid, comm, waiters[i].op, waiters[i].path);
    }
    close(fd);
    renameat(control, "waiting.new", control, "waiting");
}

/* A call comes to wait: its slot (or -1 when all are taken; it is counted all the same). */
static int start_waiting(const char *op, const char *path)
{
    pthread_mutex_lock(&waiting_lock);
    int slot = -1;
    for (int i = 0; i < MAX_WAITERS && slot < 0; i++) {
        if (!waiters[i].used)
            slot = i;
    }
    if (slot >= 0) {
        struct fuse_context *context = fuse_get_context();
        waiters[slot].used = 1;
        waiters[slot].pid = context ? context->pid : 0;
        waiters[slot].op = op;
        snprintf(waiters[slot].path, sizeof waiters[slot].path, "%s", path ? path : "");
    }
    waiting++;
    write_waiting();
    pthread_mutex_unlock(&waiting_lock);
    return slot;
}

static void stop_waiting(int slot)
{
    pthread_mutex_lock(&waiting_lock);
    if (slot >= 0)
        waiters[slot].used = 0;
    waiting--;
    write_waiting();
    pthread_mutex_unlock(&waiting_lock);
}

static void sleep_ms(long ms)
{
    struct timespec t = { ms / 1000, (ms % 1000) * 1000000L };
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static int stopping(void)
{
    struct fuse_context *context = fuse_get_context();
    return context != NULL && context->fuse != NULL && fuse_session_exited(fuse_get_session(context->fuse));
}

static long delay_wanted(void)
{
    int fd = openat(control, "delay_ms", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    long ms = strtol(text, NULL, 10);
    return ms > 0 ? ms : 0;
}

/* The door every call passes: waits while `hang` exists, then sleeps `delay_ms`. 0 to go on, or
 * -EINTR when the caller was interrupted meanwhile. */
static int door(const char *op, const char *path)
{
    if (faccessat(control, "hang", F_OK, 0) == 0) {
        int refused = 0;
        const int slot = start_waiting(op, path);
        for (long waited = 0; waited < MAX_WAIT_MS && faccessat(control, "hang", F_OK, 0) == 0; waited += POLL_MS) {
            if (fuse_interrupted()) {
                refused = -EINTR;
                break;
            }
            if (stopping())
                break;
            sleep_ms(POLL_MS);
        }
        stop_waiting(slot);
        if (refused != 0)
            return refused;
    }
    for (long left = delay_wanted(); left > 0; left -= POLL_MS) {
        if (fuse_interrupted())
            return -EINTR;
        if (stopping())
            return 0;
        sleep_ms(left < POLL_MS ? left : POLL_MS);
    }
    return 0;
}

/* At the top of each operation hang_<op>, whose path (or first path) is `path`. */
#define PASS_DOOR(path)                                          \
    do {                                                         \
        int refused_ = door(__func__ + sizeof "hang_" - 1, path); \
        if (refused_ != 0)                                       \
            return refused_;                                     \
    } while (0)

/* The path relative to the backing folder: "/" is ".", "/a/b" is "a/b". */
static const char *rel(const char *path)
{
    while (*path == '/')
        path++;
    return *path ? path : ".";
}

static int result(int r)
{
    return r < 0 ? -errno : 0;
}

static void *hang_init(struct fuse_conn_info *conn, struct fuse_config *cfg)
{
    (void)conn;
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->nullpath_ok = 0;
    int fd = open(ready_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        dprintf(fd, "%ld\n", (long)getpid());
        close(fd);
    }
    return NULL;
}

static void hang_destroy(void *data)
{
    (void)data;
    unlink(ready_path);
}

static int hang_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    if (fi != NULL)
        return result(fstat((int)fi->fh, st));
    return result(fstatat(backing, rel(path), st, AT_SYMLINK_NOFOLLOW));
}

static int hang_access(const char *path, int mask)
{
    PASS_DOOR(path);
    return result(faccessat(backing, rel(path), mask, AT_EACCESS));
}

static int hang_readlink(const char *path, char *buf, size_t size)
{
    PASS_DOOR(path);
    ssize_t n = readlinkat(backing, rel(path), buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = '\0';
    return 0;
}

static int hang_opendir(const char *path, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    int fd = openat(backing, rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR *dir = fdopendir(fd);
    if (dir == NULL) {
        int e = errno;
        close(fd);
        return -e;
    }
    fi->fh = (uint64_t)(uintptr_t)dir;
    return 0;
}

static int hang_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t offset,
                        struct fuse_file_info *fi, enum fuse_readdir_flags flags)
{
    (void)path;
    (void)flags;
    PASS_DOOR(path);
    DIR *dir = (DIR *)(uintptr_t)fi->fh;
    if (offset == 0)
        rewinddir(dir);
    for (;;) {
        errno = 0;
        struct dirent *entry = readdir(dir);
        if (entry == NULL)
            return -errno;
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = entry->d_ino;
        st.st_mode = (mode_t)DTTOIF(entry->d_type);
        if (fill(buf, entry->d_name, &st, 0, 0) != 0)
            return 0;
    }
}

static int hang_releasedir(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    closedir((DIR *)(uintptr_t)fi->fh);
    return 0;
}

static int hang_mknod(const char *path, mode_t mode, dev_t dev)
{
    PASS_DOOR(path);
    return result(mknodat(backing, rel(path), mode, dev));
}

static int hang_mkdir(const char *path, mode_t mode)
{
    PASS_DOOR(path);
    return result(mkdirat(backing, rel(path), mode));
}

static int hang_unlink(const char *path)
{
    PASS_DOOR(path);
    return result(unlinkat(backing, rel(path), 0));
}

static int hang_rmdir(const char *path)
{
    PASS_DOOR(path);
    return result(unlinkat(backing, rel(path), AT_REMOVEDIR));
}

static int hang_symlink(const char *target, const char *path)
{
    PASS_DOOR(path);
    return result(symlinkat(target, backing, rel(path)));
}

static int hang_rename(const char *from, const char *to, unsigned int flags)
{
    PASS_DOOR(from);
    return result(renameat2(backing, rel(from), backing, rel(to), flags));
}

static int hang_link(const char *from, const char *to)
{
    PASS_DOOR(from);
    return result(linkat(backing, rel(from), backing, rel(to), 0));
}

static int hang_chmod(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    if (fi != NULL)
        return result(fchmod((int)fi->fh, mode));
    return result(fchmodat(backing, rel(path), mode, 0));
}

static int hang_chown(const char *path, uid_t uid, gid_t gid, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    if (fi != NULL)
        return result(fchown((int)fi->fh, uid, gid));
    return result(fchownat(backing, rel(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

static int hang_truncate(const char *path, off_t size, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    if (fi != NULL)
        return result(ftruncate((int)fi->fh, size));
    int fd = openat(backing, rel(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    int r = result(ftruncate(fd, size));
    close(fd);
    return r;
}

static int hang_utimens(const char *path, const struct timespec times[2], struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    if (fi != NULL)
        return result(futimens((int)fi->fh, times));
    return result(utimensat(backing, rel(path), times, AT_SYMLINK_NOFOLLOW));
}

static int hang_open(const char *path, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    int fd = openat(backing, rel(path), (fi->flags & ~O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int hang_create(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    PASS_DOOR(path);
    int fd = openat(backing, rel(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int hang_read(const char *path, char *buf, size_t size, off_t offset, struct fuse_file_info *fi)
{
    (void)path;
    PASS_DOOR(path);
    ssize_t n = pread((int)fi->fh, buf, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int hang_write(const char *path, const char *buf, size_t size, off_t offset, struct fuse_file_info *fi)
{
    (void)path;
    PASS_DOOR(path);
    ssize_t n = pwrite((int)fi->fh, buf, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int hang_statfs(const char *path, struct statvfs *st)
{
    (void)path;
    PASS_DOOR(path);
    return result(fstatvfs(backing, st));
}

static int hang_flush(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    (void)fi;
    PASS_DOOR(path);
    return 0;
}

static int hang_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int hang_fsync(const char *path, int datasync, struct fuse_file_info *fi)
{
    (void)path;
    PASS_DOOR(path);
    return result(datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

static int hang_fallocate(const char *path, int mode, off_t offset, off_t length, struct fuse_file_info *fi)
{
    (void)path;
    PASS_DOOR(path);
    return result(fallocate((int)fi->fh, mode, offset, length));
}

static off_t hang_lseek(const char *path, off_t offset, int whence, struct fuse_file_info *fi)
{
    (void)path;
    PASS_DOOR(path);
    off_t at = lseek((int)fi->fh, offset, whence);
    return at < 0 ? -errno : at;
}

static const struct fuse_operations operations = {
    .init = hang_init,
    .destroy = hang_destroy,
    .getattr = hang_getattr,
    .access = hang_access,
    .readlink = hang_readlink,
    .opendir = hang_opendir,
    .readdir = hang_readdir,
    .releasedir = hang_releasedir,
    .mknod = hang_mknod,
    .mkdir = hang_mkdir,
    .unlink = hang_unlink,
    .rmdir = hang_rmdir,
    .symlink = hang_symlink,
    .rename = hang_rename,
    .link = hang_link,
    .chmod = hang_chmod,
    .chown = hang_chown,
    .truncate = hang_truncate,
    .utimens = hang_utimens,
    .open = hang_open,
    .create = hang_create,
    .read = hang_read,
    .write = hang_write,
    .statfs = hang_statfs,
    .flush = hang_flush,
    .release = hang_release,
    .fsync = hang_fsync,
    .fallocate = hang_fallocate,
    .lseek = hang_lseek,
};

int main(int argc, char *argv[])
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s <backing-dir> <mountpoint> <control-dir> [fuse options...]\n", argv[0]);
        return 2;
    }
    backing = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backing < 0) {
        fprintf(stderr, "hangfs: cannot open the backing folder %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    control = open(argv[3], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (control < 0) {
        fprintf(stderr, "hangfs: cannot open the control folder %s: %s\n", argv[3], strerror(errno));
        return 1;
    }
    if (snprintf(ready_path, sizeof ready_path, "%s/ready", argv[3]) >= (int)sizeof ready_path) {
        fprintf(stderr, "hangfs: the control folder's path is too long\n");
        return 1;
    }
    unlink(ready_path);
    pthread_mutex_lock(&waiting_lock);
    write_waiting();
    pthread_mutex_unlock(&waiting_lock);

    /* Foreground, many threads (every waiting call holds one, and the kernel's word that a caller
     * was interrupted needs a free one to be read), the kernel checking permissions as on a disk. */
    char *fuse_argv[64];
    int n = 0;
    fuse_argv[n++] = argv[0];
    fuse_argv[n++] = argv[2];
    fuse_argv[n++] = "-f";
    fuse_argv[n++] = "-o";
    fuse_argv[n++] = "default_permissions,fsname=hangfs,subtype=hangfs,max_threads=256,max_idle_threads=64";
    for (int i = 4; i < argc && n < 63; i++)
        fuse_argv[n++] = argv[i];
    fuse_argv[n] = NULL;
    return fuse_main(n, fuse_argv, &operations, NULL);
}
