#include "utils/CloudAccess.h"

#include "cloud/Database.h"

cloud::Database *database()
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) throw cloud::Error(QStringLiteral("unavailable"), QStringLiteral("No database"));
    return db;
}
