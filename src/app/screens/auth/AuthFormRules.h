#pragma once

#include <QString>

// The field rules of the sign-in sheets. Each gives the translation key of
// its message, or an empty text when the value passes. Values are judged as
// typed: nothing is trimmed (the name's length is counted as the name check
// counts it).
namespace authrules {

bool looksLikeEmail(const QString &text);
QString email(const QString &text);
QString loginPassword(const QString &text);          // only required: the server judges it
QString signupPassword(const QString &text);         // required, 6 characters or more
QString confirmPassword(const QString &password, const QString &confirmation);
QString name(const QString &text);                   // required, at most 60 UTF-16 units once trimmed

constexpr int kMinPasswordLength = 6;

} // namespace authrules
