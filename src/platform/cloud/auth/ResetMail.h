#pragma once

#include <QString>
#include <QUrl>

namespace cloud {

// Writes a password-reset mail for `email` to <data>/outbox/, readable by the
// owner alone: it carries `link`, or, when the link is not valid, says that
// the reset page is not running. Throws AuthError when it cannot be written.
void writeResetMail(const QString &dataDir, const QString &email, const QUrl &link);

} // namespace cloud
