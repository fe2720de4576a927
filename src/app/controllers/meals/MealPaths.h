#pragma once

#include <QString>

// The collections and fields the meal log reads and writes.
namespace mealpaths {

inline const QString kMeals = QStringLiteral("meals");
inline const QString kWater = QStringLiteral("water");
inline const QString kUserId = QStringLiteral("userId");
inline const QString kSource = QStringLiteral("source");
inline const QString kCamera = QStringLiteral("camera");
inline const QString kTimestamp = QStringLiteral("timestamp");
inline const QString kDate = QStringLiteral("date");
inline const QString kSlash = QStringLiteral("/");

} // namespace mealpaths
