#pragma once

// Documents the local cloud starts with, read from data/seed/ (the file
// conventions are in data/seed/README.md).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QCoroTask>

namespace cloud {

class Database;
class Storage;

// JSON text to document values (cloud/Value.h), keeping what QJsonDocument
// loses: a number written with a fraction or exponent is a real, any other
// number an integer (320.0 stays real, 320 integer); {"__timestamp": "..."}
// is a Timestamp (ISO 8601; without an offset it is local time in the
// clock's zone); null is the null value.
// On failure returns an invalid QVariant and sets *error (line and column).
QVariant parseSeedJson(const QByteArray &json, QString *error = nullptr);

// For each folder <dir>/<collection>/ whose collection holds no document yet,
// writes every <id>.json there as document <collection>/<id>, the whole
// collection in one batch. Returns how many documents were written. A file
// that is not a JSON object fails the call with "invalid-argument" before
// anything of its collection is written.
QCoro::Task<int> seedIfEmpty(Database *db, QString dir);

// Every file below <dir> that the storage lacks is stored under its path
// relative to <dir> ("recipe_images/x.jpg"); files already there, changed
// or not, are left alone. Returns how many files were written.
QCoro::Task<int> seedStorageIfMissing(Storage *storage, QString dir);

} // namespace cloud
