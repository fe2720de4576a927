#include "facility/OwnerOnly.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnerOnly {

namespace {

// Takes others' access off the file or folder at `path` itself. The path is
// opened without following a last link, and the mode is set on what was
// opened, so a link planted in its place never lends us its target: a link
// (or a device, a socket, a pipe) is left as it is.
bool tightenOne(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && (st.st_mode & (S_IRWXG | S_IRWXO))) {
        const mode_t mode = st.st_mode & S_IRWXU;
        // A descriptor opened for its path alone takes no fchmod; its /proc
        // name leads to the very inode opened.
        ok = ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), mode) == 0;
        if (!ok && errno == ENOENT) {
            // No /proc: open it for reading, as long as it is still the same inode.
            const int rfd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat again {};
            ok = rfd >= 0 && ::fstat(rfd, &again) == 0 && again.st_dev == st.st_dev && again.st_ino == st.st_ino
                 && ::fchmod(rfd, mode) == 0;
            if (rfd >= 0)
                ::close(rfd);
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

bool tighten(const QStringList &paths)
{
    bool ok = true;
    for (const QString &path : paths)
        if (!tightenOne(path))
            ok = false;
    return ok;
}

bool makeFolder(const QString &path) { return QDir().mkpath(path) && tighten({path}); }

} // namespace OwnerOnly
