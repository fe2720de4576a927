#pragma once

#include <QDate>
#include <QString>

// The key of a calendar day, "yyyy-MM-dd", as documents store it.
QString dayKey(const QDate &date);
// The day of a stored key; invalid unless the text is exactly such a key.
QDate dayOfKey(const QString &key);
