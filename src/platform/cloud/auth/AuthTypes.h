#pragma once

// The values the accounts hand out: the user, a token's claims, and the
// failure every operation throws.

#include "cloud/Error.h"

#include <QString>

namespace cloud {

// An authentication failure, told apart from other cloud errors by its type.
class AuthError : public Error {
public:
    using Error::Error;
};

// The signed-in account as the app sees it.
struct User {
    QString uid;
    QString email;
    QString displayName; // empty for e-mail accounts
    bool operator==(const User &) const = default;
};

// What a valid ID token says. Times are seconds since the epoch.
struct IdTokenClaims {
    QString uid;
    QString email;
    qint64 issuedAt = 0;
    qint64 expiresAt = 0;
};

enum class TokenCheck { Valid, Malformed, BadSignature, Expired, NoAccount };

} // namespace cloud
