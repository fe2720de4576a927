#include "screens/auth/AuthFormRules.h"

#include "services/NameCheckService.h"

#include <QRegularExpression>

namespace authrules {

bool looksLikeEmail(const QString &text)
{
    // A local part of dot-separated pieces (no brackets, parentheses,
    // backslash, comma, semicolon, colon, white space, at sign or double
    // quote) or a quoted text; an at sign; then an IPv4 address in square
    // brackets or dot-ended labels and a final label of two letters or more.
    static const QRegularExpression re(
        QStringLiteral(R"(^(([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@)"
                       R"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(text).hasMatch();
}

QString email(const QString &text)
{
    if (text.isEmpty()) return QStringLiteral("auth.email_required");
    if (!looksLikeEmail(text)) return QStringLiteral("auth.email_invalid");
    return {};
}

QString loginPassword(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("auth.password_required") : QString();
}

QString signupPassword(const QString &text)
{
    if (text.isEmpty()) return QStringLiteral("auth.password_required");
    if (text.size() < kMinPasswordLength) return QStringLiteral("auth.password_min_length");
    return {};
}

QString confirmPassword(const QString &password, const QString &confirmation)
{
    if (confirmation.isEmpty()) return QStringLiteral("auth.confirm_password_required");
    if (confirmation != password) return QStringLiteral("auth.passwords_not_match");
    return {};
}

QString name(const QString &text)
{
    // A name of spaces alone would greet the user with nothing.
    if (text.trimmed().isEmpty()) return QStringLiteral("auth.name_required");
    // The bound of the name check and the profile screen: the same name must
    // be savable later from the settings.
    if (text.trimmed().size() > NameCheckService::kMaxNameLength) return QStringLiteral("auth.name_too_long");
    return {};
}

} // namespace authrules
