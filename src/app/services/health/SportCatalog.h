#pragma once

#include <QString>

// The platform's workout kinds ("TraditionalStrengthTraining") and what the
// app calls them: a translation key each and a coarse category.
namespace sports {

// The translation key of a kind; "health.sport.workout" when unknown.
QString keyOf(const QString &kind);
// Whether the kind is one of the platform's known kinds.
bool isKnown(const QString &kind);
// "strength", "flexibility" or "cardio".
QString categoryOf(const QString &kind);

} // namespace sports
