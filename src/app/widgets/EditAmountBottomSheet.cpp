#include "widgets/EditAmountBottomSheet.h"

#include "facility/Navigator.h"
#include "utils/NumberFormat.h"

#include <algorithm>

QCoro::Task<std::optional<double>> EditAmountBottomSheet::show(QString unit, double amount)
{
    QVariantMap props{{QStringLiteral("unit"), unit}, {QStringLiteral("initialAmount"), amount}};
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(source), props);
    const QVariant result = co_await sheet;
    if (result.typeId() != QMetaType::Double || !(result.toDouble() > 0)) co_return std::nullopt;
    co_return result.toDouble();
}

void EditAmountBottomSheet::setInitialAmount(double amount)
{
    m_initial = amount;
    set(QString::number(std::clamp<qint64>(numfmt::roundHalfAwayFromZero(amount), 0, 999)));
}

void EditAmountBottomSheet::pressDigit(int digit)
{
    if (digit < 0 || digit > 9) return;
    const QString d = QString::number(digit);
    if (m_value == QLatin1String("0")) set(d);
    else if (m_value.size() < kMaxDigits) set(m_value + d);
}

void EditAmountBottomSheet::backspace() { set(m_value.size() <= 1 ? QStringLiteral("0") : m_value.chopped(1)); }

void EditAmountBottomSheet::set(const QString &value)
{
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}
