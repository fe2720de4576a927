#pragma once

#include <QString>

#include <optional>

// A lock file held through the kernel (flock on the open file), so the lock
// ends with its holder however that ends: a file that a killed process left
// behind, empty or half written, is simply taken over. The holder writes its
// pid, program name and host into the file for whoever finds it held, and
// removes the file when it lets go. Each FileLock is an open file of its own:
// two in one process (two threads) exclude each other as two processes do.
// A QLockFile on the same path takes the same kernel lock, so the two agree.
//
// Only Qt Core and POSIX: the widget program links this without the app.
class FileLock {
public:
    enum class Error { None, Held, System };
    struct Owner {
        qint64 pid = 0;
        QString app;
        QString host;
    };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to timeoutMs for a live holder to let go. False with error()
    // Held when it did not, or System when the file cannot be made or locked
    // (systemError() then says why).
    bool tryLock(int timeoutMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    Error error() const { return m_error; }
    int systemError() const { return m_errno; }
    QString path() const { return m_path; }

    // Who the file names as its holder; none when it names nobody (empty,
    // not written yet, or not there).
    std::optional<Owner> owner() const;

private:
    QString m_path;
    int m_fd = -1;
    Error m_error = Error::None;
    int m_errno = 0;
};
