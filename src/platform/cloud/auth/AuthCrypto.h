#pragma once

// The accounts' secrets: random codes, Argon2id password hashes and the
// stored form of a reset code.

#include <QByteArray>
#include <QString>

namespace cloud::authcrypto {

// Letters and digits from the system's random source.
QString randomText(int length);
// An Argon2id hash string; empty when hashing failed. `minimumCost` takes the
// cheapest limits. The password bytes are wiped.
QByteArray hashPassword(QByteArray password, bool minimumCost);
bool verifyPassword(QByteArray hash, QByteArray password);
// Only a hash of a reset code is stored: the file alone does not give a
// working link.
QByteArray codeHash(const QString &code);

} // namespace cloud::authcrypto
