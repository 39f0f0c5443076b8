/* A folder shown through FUSE without locks, as on a file server that has none (an NFS
 * export without its lock service answers the same): every lock asked for is refused.
 * Usage: lockless_folder BACKING MOUNTPOINT [-f]; every other call goes to BACKING. */
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The absolute path of the backing folder, set once in main before fuse_main. Every handler
   prefixes the paths FUSE gives with it. */
static const char *backing;

static void real(char *out, const char *path)
{
    /* FUSE paths begin with '/', so "/a.lav" under "/tmp/b" becomes "/tmp/b/a.lav". snprintf cuts
       the result at PATH_MAX. */
    snprintf(out, PATH_MAX, "%s%s", backing, path);
}

static int fs_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    char p[PATH_MAX];
    (void)fi;
    real(p, path);
    /* lstat reports a symlink as itself. Failures go back as a negated errno, which is the form
       FUSE expects. */
    return lstat(p, st) == 0 ? 0 : -errno;
}

/* Lists every entry, . and .. included, in one call with no attributes and offset 0, so FUSE asks
   for each entry's attributes through getattr. */
static int fs_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t off, struct fuse_file_info *fi,
                      enum fuse_readdir_flags flags)
{
    char p[PATH_MAX];
    (void)off, (void)fi, (void)flags;
    real(p, path);
    DIR *d = opendir(p);
    if (!d)
        return -errno;
    for (struct dirent *e; (e = readdir(d));)
        fill(buf, e->d_name, NULL, 0, 0);
    closedir(d);
    return 0;
}

static int fs_open(const char *path, struct fuse_file_info *fi)
{
    char p[PATH_MAX];
    real(p, path);
    /* Opens with the caller's flags. The descriptor kept in fi->fh serves read, write, truncate,
       fsync and release. */
    const int fd = open(p, fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_create(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    char p[PATH_MAX];
    real(p, path);
    /* Like fs_open, but the file may be made, with the mode the caller asked for. */
    const int fd = open(p, fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_read(const char *path, char *buf, size_t size, off_t off, struct fuse_file_info *fi)
{
    (void)path;
    /* Positional, at the offset FUSE gives, through the descriptor from open or create. */
    const ssize_t r = pread((int)fi->fh, buf, size, off);
    return r < 0 ? -errno : (int)r;
}

static int fs_write(const char *path, const char *buf, size_t size, off_t off, struct fuse_file_info *fi)
{
    (void)path;
    const ssize_t r = pwrite((int)fi->fh, buf, size, off);
    return r < 0 ? -errno : (int)r;
}

static int fs_truncate(const char *path, off_t size, struct fuse_file_info *fi)
{
    char p[PATH_MAX];
    real(p, path);
    /* Uses the open descriptor when FUSE passes one, and the backing path otherwise. */
    return (fi ? ftruncate((int)fi->fh, size) : truncate(p, size)) == 0 ? 0 : -errno;
}

static int fs_fsync(const char *path, int datasync, struct fuse_file_info *fi)
{
    (void)path, (void)datasync;
    return fsync((int)fi->fh) == 0 ? 0 : -errno;
}

static int fs_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int fs_unlink(const char *path)
{
    char p[PATH_MAX];
    real(p, path);
    return unlink(p) == 0 ? 0 : -errno;
}

static int fs_rename(const char *from, const char *to, unsigned int flags)
{
    char a[PATH_MAX], b[PATH_MAX];
    /* Rename flags such as no-replace or exchange are refused. */
    if (flags)
        return -EINVAL;
    real(a, from);
    real(b, to);
    return rename(a, b) == 0 ? 0 : -errno;
}

static int fs_mkdir(const char *path, mode_t mode)
{
    char p[PATH_MAX];
    real(p, path);
    return mkdir(p, mode) == 0 ? 0 : -errno;
}

static int fs_lock(const char *path, struct fuse_file_info *fi, int cmd, struct flock *lock)
{
    (void)path, (void)fi, (void)cmd, (void)lock;
    /* Every lock request, whether to set, test or release, is refused with ENOLCK. */
    return -ENOLCK;
}

/* Operations not listed here, such as chmod, utimens or rmdir, are answered by FUSE as not
   implemented. */
static const struct fuse_operations operations = {
    .getattr = fs_getattr,
    .mkdir = fs_mkdir,
    .unlink = fs_unlink,
    .rename = fs_rename,
    .truncate = fs_truncate,
    .open = fs_open,
    .read = fs_read,
    .write = fs_write,
    .release = fs_release,
    .fsync = fs_fsync,
    .readdir = fs_readdir,
    .create = fs_create,
    .lock = fs_lock,
};

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    /* Made absolute so the prefixing in real does not depend on the working directory. A missing
       backing folder, or fewer than two arguments, ends with code 2. */
    backing = realpath(argv[1], NULL);
    if (!backing)
        return 2;
    /* The mount point and, when given, the third argument are passed to FUSE. Otherwise "-f" is
       passed, which keeps it in the foreground. */
    char *args[] = {argv[0], argv[2], argc > 3 ? argv[3] : "-f", NULL};
    return fuse_main(3, args, &operations, NULL);
}
