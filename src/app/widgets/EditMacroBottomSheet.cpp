/*
 * Opens the nutrition-value keypad and keeps its digits as text. withDigit and withoutLastDigit
 * are static so that EditAmountBottomSheet applies the same rules with its own limit. set emits
 * valueChanged only when the text really changes.
 */
#include "widgets/EditMacroBottomSheet.h"

#include "facility/Navigator.h"

QCoro::Task<std::optional<QString>> EditMacroBottomSheet::show(QColor color, QString currentValue, QString icon,
                                                               QString label)
{
    QVariantMap props;
    props.insert(QStringLiteral("accent"), color);
    props.insert(QStringLiteral("initialValue"), currentValue);
    props.insert(QStringLiteral("icon"), icon);
    props.insert(QStringLiteral("label"), label);
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(source), props);
    const QVariant result = co_await sheet;
    // A sheet closed without Done gives a non-string result, which becomes no value.
    if (result.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return result.toString();
}

void EditMacroBottomSheet::setInitialValue(const QString &currentValue)
{
    // Keeps the ASCII digits only, in order: "1.5 g" opens as "15", and a value with no digits
    // opens empty.
    QString digits;
    for (const QChar c : currentValue)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    set(digits);
}

QString EditMacroBottomSheet::withDigit(const QString &value, int digit, int maxDigits)
{
    if (digit < 0 || digit > 9) return value;
    const QString d = QString::number(digit);
    // Only a lone "0" is replaced, so "0" then 7 gives "7"; with maxDigits 4, "1234" ignores a
    // fifth digit.
    if (value == QLatin1String("0")) return d;
    return value.size() < maxDigits ? value + d : value;
}

QString EditMacroBottomSheet::withoutLastDigit(const QString &value)
{
    // An empty value also becomes "0".
    return value.size() <= 1 ? QStringLiteral("0") : value.chopped(1);
}

void EditMacroBottomSheet::pressDigit(int digit) { set(withDigit(m_value, digit, kMaxDigits)); }

void EditMacroBottomSheet::backspace()
{
    // An empty value, as opened from text without digits, stays empty instead of turning into "0".
    if (m_value.isEmpty()) return;
    set(withoutLastDigit(m_value));
}

void EditMacroBottomSheet::set(const QString &value)
{
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}
