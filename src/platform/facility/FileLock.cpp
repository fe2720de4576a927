#include "facility/FileLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the open file is still the one the path names: a holder removes
// the file as it lets go, so a lock won on a removed file guards nothing.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock() { unlock(); }

bool FileLock::tryLock(int timeoutMs)
{
    if (m_fd >= 0) return true;
    m_error = Error::None;
    m_errno = 0;
    const QByteArray path = QFile::encodeName(m_path);
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    int pauseMs = 1;
    for (;;) {
        // No link followed: a link planted in the folder must not make us
        // create or lock a file elsewhere.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            m_error = Error::System;
            m_errno = errno;
            return false;
        }
        int rc;
        do rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            if (stillNamed(fd, path)) {
                m_fd = fd;
                break;
            }
            ::close(fd); // its holder removed it meanwhile: the next one is made anew
            continue;
        }
        const int why = errno;
        ::close(fd);
        if (why != EWOULDBLOCK) {
            m_error = Error::System;
            m_errno = why;
            return false;
        }
        if (deadline.hasExpired()) {
            m_error = Error::Held;
            return false;
        }
        QThread::msleep(qMin<qint64>(pauseMs, qMax<qint64>(1, deadline.remainingTime())));
        pauseMs = qMin(pauseMs * 2, 50);
    }
    // Written in place, then cut to length: a full disk that cannot take a
    // new block still lets the lock be held, only without its owner's name.
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray app = QCoreApplication::applicationName().toUtf8();
    const QByteArray info = QByteArray::number(qint64(::getpid())) + '\n' + app + '\n' + host + '\n';
    const bool named = ::pwrite(m_fd, info.constData(), size_t(info.size()), 0) == info.size()
                       && ::ftruncate(m_fd, info.size()) == 0;
    if (!named && ::ftruncate(m_fd, 0) != 0) {
        // Nothing more to do: the lock holds whatever the file says.
    }
    return true;
}

void FileLock::unlock()
{
    if (m_fd < 0) return;
    // Removed while still held, so that nobody locks the file once it is gone.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

std::optional<FileLock::Owner> FileLock::owner() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0) return std::nullopt;
    return Owner{pid, QString::fromUtf8(lines.value(1)), QString::fromUtf8(lines.value(2))};
}
