/*
 * Computes portion edits for the picker: static helpers derive a new MealPortion from a given one,
 * and the instance methods apply them to the portion set from QML and emit the result through
 * changed instead of storing it.
 */
#include "widgets/PortionPicker.h"

#include "widgets/EditAmountBottomSheet.h"
#include "widgets/EditQuantityBottomSheet.h"

#include <QPointer>

QString PortionPicker::_fmt(double value) { return EditQuantityBottomSheet::formatQuantity(value); }

MealPortion PortionPicker::fullPackage(const MealPortion &p)
{
    // Serving size 30 with 4 servings in total gives amount 120 in amount mode.
    return p.copyWith(p.servingSizeValue() * p.servingsTotalValue(), QStringLiteral("amount"));
}

MealPortion PortionPicker::withMode(const MealPortion &p, const QString &mode)
{
    // Any mode other than "amount" becomes "servings".
    return p.copyWith(std::nullopt, mode == QLatin1String("amount") ? QStringLiteral("amount") : QStringLiteral("servings"));
}

MealPortion PortionPicker::plus(const MealPortion &p)
{
    // The amount steps by 5 when a serving is 10 or more, else by 1; servings step by 0.5.
    return _amountMode(p) ? _setAmount(p, p.amountValue() + _amountStep(p)) : _setServings(p, p.servings() + 0.5);
}

std::optional<MealPortion> PortionPicker::minus(const MealPortion &p)
{
    if (_amountMode(p)) {
        const double next = p.amountValue() - _amountStep(p);
        // Amount 1 with step 1 would reach 0 and is refused; amount 3 gives 2.
        if (next > 0) return _setAmount(p, next);
        return std::nullopt;
    }
    if (p.servings() > 0.5) return _setServings(p, p.servings() - 0.5);
    return std::nullopt;
}

MealPortion PortionPicker::_setAmount(const MealPortion &p, double amount)
{
    return p.copyWith(amount < 0 ? 0 : amount);
}

MealPortion PortionPicker::_setServings(const MealPortion &p, double servings)
{
    // Servings are stored as an amount: 1.5 servings of size 40 give 60, and a negative count
    // becomes 0.
    return p.copyWith((servings < 0 ? 0 : servings) * p.servingSizeValue());
}

void PortionPicker::setPortion(const QVariant &portion)
{
    if (!portion.canConvert<MealPortion>()) return;
    MealPortion p = portion.value<MealPortion>();
    // An equal portion is ignored, so handing back an unchanged value emits no portionChanged.
    if (p == m_portion) return;
    m_portion = std::move(p);
    emit portionChanged();
}

QString PortionPicker::valueText() const
{
    return amountMode() ? amountText() + QLatin1Char(' ') + m_portion.unit : servingsText();
}

void PortionPicker::decrease()
{
    if (const std::optional<MealPortion> p = minus(m_portion)) emit changed(QVariant::fromValue(*p));
}

void PortionPicker::editValue()
{
    // The picker is held by QPointer and the portion copied, since the sheet is awaited and the
    // picker may be gone or hold another portion when it returns.
    [](QPointer<PortionPicker> self, MealPortion p) -> QCoro::Task<void> {
        if (_amountMode(p)) {
            auto sheet = EditAmountBottomSheet::show(p.unit, p.amountValue());
            const std::optional<double> amount = co_await sheet;
            if (self && amount) emit self->changed(QVariant::fromValue(_setAmount(p, *amount)));
        } else {
            auto sheet = EditQuantityBottomSheet::show(p.servings());
            const std::optional<double> servings = co_await sheet;
            if (self && servings) emit self->changed(QVariant::fromValue(_setServings(p, *servings)));
        }
    }(this, m_portion);
}
