/*
 * Opens a local cloud database and account service on a fresh test ground, makes them the
 * process-wide instances, and offers blocking helpers for accounts and documents. openCloud must
 * come before any other helper and closeCloud undoes it. Every account shares one password, so
 * signIn works for any email signUp used.
 */
#include "support/LocalCloudFixture.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "models/UserModel.h"

#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("secret12");
}

void LocalCloudFixture::openCloud()
{
    cloud::Auth::setMinimumHashCostForTests(true);
    dir = freshTestGround();
    QString error;
    db = cloud::Database::open(DataDir::file("cloud.sqlite"), &error);
    // In a void function QVERIFY2 returns on failure, so nothing after a failed open runs.
    QVERIFY2(db, qPrintable(error));
    cloud::Database::setInstance(db.get());
    auth = cloud::Auth::open(DataDir::path(), &error);
    QVERIFY2(auth, qPrintable(error));
    cloud::Auth::setInstance(auth.get());
}

void LocalCloudFixture::closeCloud()
{
    clearTestGround();
    // The process-wide instances are cleared before their objects are destroyed, so neither
    // default points at a deleted object.
    cloud::Database::setInstance(nullptr);
    cloud::Auth::setInstance(nullptr);
    db.reset();
    auth.reset();
    Clock::reset();
    dir.reset();
}

QString LocalCloudFixture::signUp(const QString &email)
{
    uid = QCoro::waitFor(auth->createUserWithEmailAndPassword(email, kPassword)).uid;
    return uid;
}

void LocalCloudFixture::signIn(const QString &email) { QCoro::waitFor(auth->signInWithEmailAndPassword(email, kPassword)); }

void LocalCloudFixture::signOut() { QCoro::waitFor(auth->signOut()); }

void LocalCloudFixture::writeProfile(const QString &userId, const QVariantMap &extra)
{
    UserModel m;
    m.userId = userId;
    m.name = QStringLiteral("Sara");
    m.createdAt = Clock::now();
    QVariantMap data = m.toFirestore();
    // A key in extra replaces the same field from the model.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) data.insert(it.key(), it.value());
    put("users/" + userId, data);
}

// Each helper blocks on the cloud's coroutine with QCoro::waitFor, so the write or read has
// finished on return.
void LocalCloudFixture::put(const QString &path, const QVariantMap &data) { QCoro::waitFor(db->doc(path).set(data)); }

QVariantMap LocalCloudFixture::read(const QString &path) { return QCoro::waitFor(db->doc(path).get()).data(); }
