#pragma once

// A temporary data folder with the local cloud (database and accounts) made
// the process default, and the device stores and registry reset: the ground
// every app test stands on. Suites derive their own fixture from it.

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "models/UserModel.h"
#include "store/KeyValueStore.h"
#include "widgets/AppToast.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct LocalCloudFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    QString uid;

    void openCloud()
    {
        cloud::Auth::setMinimumHashCostForTests(true);
        dir = std::make_unique<QTemporaryDir>();
        DataDir::set(dir->path());
        Registry::resetForTests();
        Navigator::resetForTests();
        LightStore::resetForTests();
        PreferencesStore::resetForTests();
        AppToast::resetForTests();
        QString error;
        db = cloud::Database::open(DataDir::file("cloud.sqlite"), &error);
        QVERIFY2(db, qPrintable(error));
        cloud::Database::setInstance(db.get());
        auth = cloud::Auth::open(DataDir::path(), &error);
        QVERIFY2(auth, qPrintable(error));
        cloud::Auth::setInstance(auth.get());
    }

    void closeCloud()
    {
        Registry::resetForTests();
        Navigator::resetForTests();
        cloud::Database::setInstance(nullptr);
        cloud::Auth::setInstance(nullptr);
        db.reset();
        auth.reset();
        Clock::reset();
        dir.reset();
    }

    QString signUp(const QString &email = QStringLiteral("sara@example.com"))
    {
        uid = QCoro::waitFor(auth->createUserWithEmailAndPassword(email, "secret12")).uid;
        return uid;
    }
    // A readable profile of `userId`, as the sign-up writes it, with extra fields.
    void writeProfile(const QString &userId, const QVariantMap &extra = {})
    {
        UserModel m;
        m.userId = userId;
        m.name = QStringLiteral("Sara");
        m.createdAt = Clock::now();
        QVariantMap data = m.toFirestore();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) data.insert(it.key(), it.value());
        put("users/" + userId, data);
    }
    void put(const QString &path, const QVariantMap &data) { QCoro::waitFor(db->doc(path).set(data)); }
    QVariantMap read(const QString &path) { return QCoro::waitFor(db->doc(path).get()).data(); }
};
