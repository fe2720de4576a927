#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error as the log shows it: "[code] message" for cloud errors, the
// record's "document: field: message", otherwise the exception's text.
QString errorText(const std::exception &e);

// The text a user is shown for a failure: the cloud's or the HTTP layer's own
// message when there is one, else what the exception says.
QString userErrorText(const std::exception &e);

// A failure whose text is shown to the user as it is.
class ShownError : public std::exception {
public:
    explicit ShownError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
