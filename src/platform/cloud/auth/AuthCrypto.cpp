/*
 * Supplies the account secrets through libsodium: random letters and digits, Argon2id password
 * hash strings and their verification, and the hex BLAKE2b digest under which a reset code is
 * stored.
 */
#include "cloud/auth/AuthCrypto.h"

#include <sodium.h>

namespace cloud::authcrypto {

QString randomText(int length)
{
    // sizeof counts the closing NUL, so the bound passed below is 62 and every index lands on a
    // letter or digit; randombytes_uniform draws without modulo bias.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}

QByteArray hashPassword(QByteArray password, bool minimumCost)
{
    const unsigned long long ops = minimumCost ? crypto_pwhash_argon2id_OPSLIMIT_MIN
                                               : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimumCost ? crypto_pwhash_argon2id_MEMLIMIT_MIN
                                   : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    // crypto_pwhash_str_alg writes a NUL-terminated string, which QByteArray(out) reads up to that
    // terminator.
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, password.constData(), size_t(password.size()), ops, mem,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // Wiped whether hashing succeeded or not.
    sodium_memzero(password.data(), size_t(password.size()));
    return rc == 0 ? QByteArray(out) : QByteArray();
}

bool verifyPassword(QByteArray hash, QByteArray password)
{
    const bool ok = crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                             size_t(password.size())) == 0;
    sodium_memzero(password.data(), size_t(password.size()));
    return ok;
}

QByteArray codeHash(const QString &code)
{
    const QByteArray raw = code.toUtf8();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(raw.constData()),
                       quint64(raw.size()), nullptr, 0);
    // crypto_generichash_BYTES is 32, so the stored form is 64 hex characters, and hashing the
    // same code again always finds the same value.
    return QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex();
}

} // namespace cloud::authcrypto
