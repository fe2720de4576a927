#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace cloud {

// The failure of a cloud operation. Asynchronous operations throw it into the
// awaiting coroutine; listeners receive it as their error argument.
// code() is one of the service's short codes: "invalid-argument", "not-found",
// "aborted", "unavailable", "data-loss", "failed-precondition", ...
class Error : public std::exception {
public:
    Error() = default;
    Error(QString code, QString message)
        : m_code(std::move(code)), m_message(std::move(message)),
          m_what(("[" + m_code + "] " + m_message).toUtf8())
    {
    }

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    // "[code] message", the form printed after "Error ...: ".
    QString toString() const { return QString::fromUtf8(m_what); }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QByteArray m_what;
};

} // namespace cloud
