/*
 * Opens the amount keypad through the navigator and keeps its typed value. The starting amount is
 * rounded and clamped into 0..999, and digits and backspace follow the keypad rules shared with
 * EditMacroBottomSheet, limited to kMaxDigits.
 */
#include "widgets/EditAmountBottomSheet.h"

#include "facility/Navigator.h"
#include "models/NumberFormat.h"
#include "widgets/EditMacroBottomSheet.h"

#include <algorithm>

QCoro::Task<std::optional<double>> EditAmountBottomSheet::show(QString unit, double amount)
{
    QVariantMap props{{QStringLiteral("unit"), unit}, {QStringLiteral("initialAmount"), amount}};
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(source), props);
    const QVariant result = co_await sheet;
    // A close without Done, a 0 and a NaN all fail this test and give no amount.
    if (result.typeId() != QMetaType::Double || !(result.toDouble() > 0)) co_return std::nullopt;
    co_return result.toDouble();
}

void EditAmountBottomSheet::setInitialAmount(double amount)
{
    // 1500 opens as "999" and a negative amount as "0".
    m_initial = amount;
    set(QString::number(std::clamp<qint64>(numfmt::roundHalfAwayFromZero(amount), 0, 999)));
}

void EditAmountBottomSheet::pressDigit(int digit) { set(EditMacroBottomSheet::withDigit(m_value, digit, kMaxDigits)); }

void EditAmountBottomSheet::backspace() { set(EditMacroBottomSheet::withoutLastDigit(m_value)); }

void EditAmountBottomSheet::set(const QString &value)
{
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}
