/*
 * Issues and checks HMAC-signed ID tokens and keeps the key file that signs them.
 * loadOrCreateSecret makes the key once and reads it back on every call, and checkSecret does the
 * same read without creating anything. mint and verify take the key bytes as an argument, so a
 * caller loads the key first and passes the same bytes to both. verify checks the token's shape,
 * then the MAC, and only then parses the JSON.
 */
#include "cloud/auth/IdToken.h"

#include "cloud/auth/AuthCrypto.h"
#include "facility/Clock.h"
#include "facility/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

namespace cloud::idtoken {

namespace {

// URL-safe alphabet without '=' padding, so the only '.' in a token is the separator.
QByteArray b64(const QByteArray &raw)
{
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// crypto_auth reads exactly crypto_auth_KEYBYTES from secret, so callers of mint must pass a key
// of that length; verify rejects any other length.
QByteArray mac(const QByteArray &message, const QByteArray &secret)
{
    QByteArray out(crypto_auth_BYTES, Qt::Uninitialized);
    crypto_auth(reinterpret_cast<unsigned char *>(out.data()),
                reinterpret_cast<const unsigned char *>(message.constData()),
                quint64(message.size()), reinterpret_cast<const unsigned char *>(secret.constData()));
    return out;
}

QString secretPath(const QString &dataDir) { return QDir(dataDir).filePath(QStringLiteral("auth.secret")); }

// The secret's bytes, or empty and *error.
QByteArray readSecret(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
        return QByteArray();
    }
    const QByteArray secret = f.readAll();
    if (secret.size() != int(crypto_auth_KEYBYTES)) {
        if (error)
            *error = QStringLiteral("%1 is damaged (expected %2 bytes, found %3)")
                         .arg(path).arg(crypto_auth_KEYBYTES).arg(secret.size());
        return QByteArray();
    }
    return secret;
}

} // namespace

bool checkSecret(const QString &dataDir, QString *error)
{
    const QString path = secretPath(dataDir);
    // An absent file passes, since loadOrCreateSecret would create it; a present one must read
    // back at full length.
    return !QFileInfo::exists(path) || !readSecret(path, error).isEmpty();
}

QByteArray loadOrCreateSecret(const QString &dataDir, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium could not be initialised"));
    if (!QDir().mkpath(dataDir))
        return fail(QStringLiteral("Cannot create the data folder %1").arg(dataDir));

    const QString path = secretPath(dataDir);
    if (!QFileInfo::exists(path)) {
        // Written whole under a temporary name, then moved in place: a crash
        // never leaves a half-written secret behind.
        QByteArray secret(crypto_auth_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(secret.data(), size_t(secret.size()));
        // The random suffix keeps two concurrent creators apart, and NewOnly below refuses an
        // existing name instead of overwriting it.
        const QString tmp = path + QStringLiteral(".tmp-") + authcrypto::randomText(8);
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::kFile))
            return fail(QStringLiteral("Cannot create %1: %2").arg(tmp, f.errorString()));
        const bool written = f.write(secret) == secret.size() && f.flush();
        f.close();
        sodium_memzero(secret.data(), size_t(secret.size()));
        if (!written || !QFile::rename(tmp, path)) {
            QFile::remove(tmp);
            // When the rename failed because another process put its own key in place meanwhile,
            // that key is kept and read below instead of failing.
            if (!QFileInfo::exists(path))
                return fail(QStringLiteral("Cannot write %1").arg(path));
        }
    }

    OwnerOnly::tighten({path});
    return readSecret(path, error);
}

QString mint(const User &user, qint64 nowSecs, qint64 lifetimeSecs, const QByteArray &secret)
{
    const QJsonObject claims{{QLatin1String("uid"), user.uid},
                             {QLatin1String("email"), user.email},
                             {QLatin1String("iat"), nowSecs},
                             {QLatin1String("exp"), nowSecs + lifetimeSecs}};
    const QByteArray head = b64(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    // The MAC covers the base64url text of the payload, not the JSON bytes, and verify recomputes
    // it over that same text.
    return QString::fromLatin1(head + '.' + b64(mac(head, secret)));
}

std::optional<IdTokenClaims> verify(const QByteArray &token, const QByteArray &secret, TokenCheck *why,
                                    qint64 nowMs)
{
    auto reject = [why](TokenCheck reason) -> std::optional<IdTokenClaims> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (secret.size() != int(crypto_auth_KEYBYTES) || sodium_init() < 0)
        return reject(TokenCheck::BadSignature);
    const qsizetype dot = token.indexOf('.');
    // Exactly one dot and a non-empty payload part: "a.b" passes, while ".b", "a.b.c" and "ab" are
    // Malformed.
    if (dot <= 0 || token.indexOf('.', dot + 1) >= 0)
        return reject(TokenCheck::Malformed);
    const QByteArray head = token.left(dot);
    const auto sig = QByteArray::fromBase64Encoding(token.mid(dot + 1), QByteArray::Base64UrlEncoding
                                                                           | QByteArray::AbortOnBase64DecodingErrors);
    // Strict decoding; a signature that is not exactly crypto_auth_BYTES long is Malformed before
    // the MAC is tried.
    if (!sig || sig.decoded.size() != int(crypto_auth_BYTES))
        return reject(TokenCheck::Malformed);
    if (crypto_auth_verify(reinterpret_cast<const unsigned char *>(sig.decoded.constData()),
                           reinterpret_cast<const unsigned char *>(head.constData()), quint64(head.size()),
                           reinterpret_cast<const unsigned char *>(secret.constData()))
        != 0)
        return reject(TokenCheck::BadSignature);

    // Decoded and parsed only after the MAC matched, so JSON from an unsigned token is never read.
    const auto payload = QByteArray::fromBase64Encoding(head, QByteArray::Base64UrlEncoding
                                                                  | QByteArray::AbortOnBase64DecodingErrors);
    const QJsonObject o = payload ? QJsonDocument::fromJson(payload.decoded).object() : QJsonObject();
    IdTokenClaims claims{o.value(QLatin1String("uid")).toString(), o.value(QLatin1String("email")).toString(),
                         o.value(QLatin1String("iat")).toInteger(), o.value(QLatin1String("exp")).toInteger()};
    // A missing or non-string uid reads as empty and a missing exp as 0, both Malformed; iat and
    // email are not checked.
    if (claims.uid.isEmpty() || claims.expiresAt <= 0)
        return reject(TokenCheck::Malformed);
    // Whole seconds, truncated: with exp 1000, nowMs 999999 gives 999 and passes, while 1000000
    // gives 1000 and is Expired.
    const qint64 now = (nowMs < 0 ? Clock::nowMs() : nowMs) / 1000;
    if (now >= claims.expiresAt)
        return reject(TokenCheck::Expired);
    if (why)
        *why = TokenCheck::Valid;
    return claims;
}

} // namespace cloud::idtoken
