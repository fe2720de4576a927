#pragma once

// The accounts file <data>/auth.sqlite (owner-only): accounts with their
// password hashes, the signed-in account, and the hashes of live
// password-reset codes. Storage failures throw AuthError "internal-error".

#include "cloud/auth/AuthTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

struct sqlite3;

namespace cloud {

class AccountStore {
public:
    // Opens (or creates) the file of the data folder; nullptr and *error when
    // it cannot be used (unreadable, newer schema, damaged, emptied after it
    // held accounts). A refused file is left as it was.
    static std::unique_ptr<AccountStore> open(const QString &dataDir, QString *error);
    // What open() refuses, judged without writing anything; true for a file
    // that is not there yet.
    static bool check(const QString &dataDir, QString *error);
    ~AccountStore();
    AccountStore(const AccountStore &) = delete;
    AccountStore &operator=(const AccountStore &) = delete;

    std::optional<User> account(const QString &uid) const;
    // The account of a normalized address, with its password hash.
    std::optional<std::pair<User, QByteArray>> findByEmail(const QString &normalizedEmail) const;
    // False when the address was taken meanwhile.
    bool insertAccount(const User &user, const QByteArray &passwordHash, qint64 createdAtMs);
    // Deletes the account, its reset codes and the session, in one step.
    void deleteAccount(const QString &uid);

    // The signed-in account kept across restarts.
    std::optional<QString> sessionUid() const;
    void saveSession(const std::optional<QString> &uid);

    void addResetCode(const QByteArray &codeHash, const QString &uid, qint64 expiresAtSecs);
    // When a code expires and the address of its account.
    std::optional<std::pair<qint64, QString>> resetCode(const QByteArray &codeHash) const;
    // Uses a live code up and sets its account's password in the same step,
    // ending the account's other codes: the account's uid, or empty when the
    // code is gone or expired (of two uses at once, one finds it gone).
    QString redeemResetCode(const QByteArray &codeHash, qint64 nowSecs, const QByteArray &passwordHash);

private:
    AccountStore(sqlite3 *db, QString marker);
    AuthError storageError() const;
    // Writes the marker that says this file has held accounts.
    void mark();

    sqlite3 *m_db = nullptr;
    QString m_marker; // "<file>.written", made once it holds an account
    bool m_marked = false;
};

} // namespace cloud
