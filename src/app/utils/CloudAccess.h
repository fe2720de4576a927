#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

namespace cloud { class Database; }

// The process's database; throws cloud::Error "unavailable" when there is none.
cloud::Database *database();

// Writes `data` as the document at `path` ("collection/id") only when there
// is none yet, in one transaction; true when it wrote.
QCoro::Task<bool> createIfAbsent(QString path, QVariantMap data);
