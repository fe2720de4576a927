/*
 * Composes a plain-text password-reset mail with CRLF line ends and saves it as a uniquely named
 * .eml file in the outbox folder of the data folder, throwing AuthError "internal-error" when the
 * folder or the file cannot be made.
 */
#include "cloud/auth/ResetMail.h"

#include "cloud/auth/AuthCrypto.h"
#include "cloud/auth/AuthTypes.h"
#include "facility/Clock.h"
#include "facility/OwnerOnly.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace cloud {

void writeResetMail(const QString &dataDir, const QString &email, const QUrl &link)
{
    QByteArray howTo;
    // An invalid link, such as a default-constructed QUrl, gets the text that sends the user back
    // to the app for a new mail.
    if (link.isValid()) {
        howTo = "To choose a new password, open this link on the device where Nelvo runs, while it runs:\r\n"
                "\r\n" + link.toEncoded() + "\r\n\r\n"
                "The link works once, within one hour, and only while this run of Nelvo lasts (after a restart, "
                "ask for a new mail). Your old password stops working once you set a new one.\r\n";
    } else {
        howTo = "The reset page is not running: open Nelvo and ask for a new mail.\r\n";
    }

    // The file name never contains the address: it is user input.
    const QDateTime now = Clock::now();
    const QString dir = QDir(dataDir).filePath(QStringLiteral("outbox"));
    // UTC time to the millisecond plus six random letters or digits, so two mails written in the
    // same millisecond still get different names.
    const QString name = QStringLiteral("%1-password-reset-%2.eml")
                             .arg(now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")),
                                  authcrypto::randomText(6));
    const QByteArray mail =
        "To: " + email.toUtf8() + "\r\n"
        "Subject: Reset your password\r\n"
        "Date: " + now.toString(Qt::RFC2822Date).toUtf8() + "\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "\r\n"
        "Someone asked to reset the password of the account " + email.toUtf8() + ".\r\n"
        + howTo +
        "If it was not you, you can ignore this message.\r\n";
    // The link in it resets the password: the mail is the owner's alone from the start.
    QSaveFile f(QDir(dir).filePath(name));
    // QSaveFile replaces the target only on commit, so a failed step leaves no partial mail;
    // permissions are requested right after opening, before any bytes are written.
    if (!OwnerOnly::makeFolder(dir) || !f.open(QIODevice::WriteOnly) || !f.setPermissions(OwnerOnly::kFile)
        || f.write(mail) != mail.size() || !f.commit())
        throw AuthError(QStringLiteral("internal-error"),
                        QStringLiteral("The mail could not be written: %1").arg(f.errorString()));
}

} // namespace cloud
