#pragma once

// A temporary data folder with the local cloud (database and accounts) made
// the process default, on a fresh test ground. Suites derive their own
// fixture from it.

#include "support/TestGround.h"

#include "cloud/Auth.h"
#include "cloud/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

struct LocalCloudFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    QString uid;

    void openCloud();
    void closeCloud();

    // Signs up and makes the account the fixture's user.
    QString signUp(const QString &email = QStringLiteral("sara@example.com"));
    void signIn(const QString &email);
    void signOut();
    // A readable profile of `userId`, as the sign-up writes it, with extra fields.
    void writeProfile(const QString &userId, const QVariantMap &extra = {});
    void put(const QString &path, const QVariantMap &data);
    QVariantMap read(const QString &path);
};
