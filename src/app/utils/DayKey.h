#pragma once

#include <QDate>
#include <QString>

// The key of a calendar day, "yyyy-MM-dd", as documents store it.
QString dayKey(const QDate &date);
