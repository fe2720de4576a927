#pragma once

#include "models/UserModel.h"
#include "utils/NutritionCalculator.h"

#include <QDate>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

// The daily targets as a profile holds them.
namespace nutrition {

// The inputs of the profile's targets, or nothing when it lacks what sound
// targets need: a profile read from its document shows missing numbers as 0.
std::optional<Inputs> profileInputs(const UserModel &profile);

// The five stored fields of `targets`, whole numbers.
QVariantMap targetFields(const Targets &targets);

// The day's macro goals of the profile (0 without one) raised by the share
// of `burned` calories that each macro holds.
Macros profileMacros(const std::optional<UserModel> &profile, int burned);

// The years between the birth year (in `zone`) and `today`'s year; 0 without
// a valid birth date.
int profileAge(const UserModel &profile, const QDate &today, const QTimeZone &zone);

} // namespace nutrition
