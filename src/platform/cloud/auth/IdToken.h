#pragma once

// ID tokens: "<payload>.<mac>" (both base64url), the payload a small JSON
// object {uid, email, iat, exp} (seconds), the MAC an HMAC (crypto_auth)
// under the installation's secret in <data>/auth.secret (0600).

#include "cloud/auth/AuthTypes.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace cloud::idtoken {

// The installation's secret, created on first use (owner-only file); empty
// and *error when it cannot be read or made.
QByteArray loadOrCreateSecret(const QString &dataDir, QString *error = nullptr);
// False and *error when a secret is there but cannot be read or is damaged;
// reads only.
bool checkSecret(const QString &dataDir, QString *error = nullptr);
QString mint(const User &user, qint64 nowSecs, qint64 lifetimeSecs, const QByteArray &secret);
// Checks signature and expiry against `nowMs` (Clock::nowMs() when negative).
std::optional<IdTokenClaims> verify(const QByteArray &token, const QByteArray &secret, TokenCheck *why,
                                    qint64 nowMs);

} // namespace cloud::idtoken
