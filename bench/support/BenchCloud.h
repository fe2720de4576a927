#pragma once

// The local cloud opened in the current data folder for a benchmark that
// drives controllers without the whole app.

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "facility/DataDir.h"
#include "support/Await.h"

#include <QtGlobal>

#include <memory>

namespace bench {

// Opens the database and the accounts (cheap password hashing), installs them
// as the app's, signs up one user and answers its id. Stops the program when
// the cloud cannot open.
inline QString openCloud(std::unique_ptr<cloud::Database> &db, std::unique_ptr<cloud::Auth> &auth)
{
    cloud::Auth::setMinimumHashCostForTests(true);
    QString error;
    db = cloud::Database::open(DataDir::file(QStringLiteral("cloud.sqlite")), &error);
    if (!db) qFatal("%s", qPrintable(error));
    cloud::Database::setInstance(db.get());
    auth = cloud::Auth::open(DataDir::path(), &error);
    if (!auth) qFatal("%s", qPrintable(error));
    cloud::Auth::setInstance(auth.get());
    const auto user = value(auth->createUserWithEmailAndPassword(QStringLiteral("bench@example.com"),
                                                                 QStringLiteral("secret12")));
    if (!user) qFatal("sign-up failed");
    return user->uid;
}

} // namespace bench
