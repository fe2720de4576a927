/*
 * Keeps the quantity typed on the keypad as text and opens the sheet through the navigator. The
 * first digit or dot after opening replaces the shown starting value, while backspace and presets
 * edit or replace it and end that mode. Each edit goes through set, which emits valueChanged only
 * on a real change. canSave and selectedPreset parse the text again on each read.
 */
#include "widgets/EditQuantityBottomSheet.h"

#include "facility/Navigator.h"

#include <cmath>

QCoro::Task<std::optional<double>> EditQuantityBottomSheet::show(double initialQuantity)
{
    QVariantMap props{{QStringLiteral("initialQuantity"), initialQuantity}};
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(source), props);
    const QVariant result = co_await sheet;
    if (result.typeId() != QMetaType::Double) co_return std::nullopt;
    const double q = result.toDouble();
    // Also rejects NaN: a double outside kMin..kMax gives no quantity, just like a close without
    // Done.
    if (!(q >= kMin && q <= kMax)) co_return std::nullopt;
    co_return q;
}

QString EditQuantityBottomSheet::formatQuantity(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    // 2.0 gives "2"; the 1e15 bound keeps the qint64 cast in range.
    if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 2);
    // Only one zero is dropped: "1.50" gives "1.5", and "0.33" stays as it is.
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    return text;
}

QList<double> EditQuantityBottomSheet::presetValues() { return {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0}; }

QStringList EditQuantityBottomSheet::presetLabels() const
{
    return {QStringLiteral("¼"), QStringLiteral("½"), QStringLiteral("¾"), QStringLiteral("1"),
            QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("3")};
}

void EditQuantityBottomSheet::setInitialQuantity(double quantity)
{
    m_initial = quantity;
    // The next digit or dot starts a new value instead of appending to the starting one.
    m_replaceOnInput = true;
    set(formatQuantity(quantity));
}

std::optional<double> EditQuantityBottomSheet::_parsed() const
{
    // An empty text or a lone "." has no number, so canSave is false and no preset is selected.
    if (m_value.isEmpty() || m_value == QLatin1String(".")) return std::nullopt;
    bool ok = false;
    const double v = m_value.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool EditQuantityBottomSheet::canSave() const
{
    const std::optional<double> v = _parsed();
    return v && *v >= kMin && *v <= kMax;
}

int EditQuantityBottomSheet::selectedPreset() const
{
    const std::optional<double> v = _parsed();
    // An exact double match against the presets: "0.5" gives index 1, and 0.3 gives -1.
    return v ? int(presetValues().indexOf(*v)) : -1;
}

void EditQuantityBottomSheet::_appendDigit(int digit)
{
    if (digit < 0 || digit > 9) return;
    // Right after opening, the digit starts a fresh value: with "1" shown, pressing 2 gives "2",
    // not "12".
    const QString candidate = (m_replaceOnInput ? QString() : m_value) + QString::number(digit);
    m_replaceOnInput = false;
    const qsizetype dot = candidate.indexOf(QLatin1Char('.'));
    // A third decimal is refused: "1.25" then 5 stays "1.25".
    if (dot >= 0 && candidate.size() - dot - 1 > 2) return;
    if (candidate.size() > kMaxLength) return;
    bool ok = false;
    const double v = candidate.toDouble(&ok);
    // Only the upper bound is checked here ("99" then 5 is refused); the lower one is left to
    // canSave, so "0" can be typed on the way to "0.5".
    if (!ok || v > kMax) return;
    set(candidate);
}

void EditQuantityBottomSheet::_appendDot()
{
    // Right after opening, the dot starts "0." instead of appending to the starting value.
    if (m_replaceOnInput) {
        m_replaceOnInput = false;
        set(QStringLiteral("0."));
        return;
    }
    // A second dot is ignored, and an empty value gets a leading zero.
    if (m_value.contains(QLatin1Char('.')) || m_value.size() >= kMaxLength) return;
    set(m_value.isEmpty() ? QStringLiteral("0.") : m_value + QLatin1Char('.'));
}

void EditQuantityBottomSheet::_backspace()
{
    // Backspace on the starting value edits it rather than clearing it.
    m_replaceOnInput = false;
    if (!m_value.isEmpty()) set(m_value.chopped(1));
}

void EditQuantityBottomSheet::_selectPreset(int index)
{
    const QList<double> values = presetValues();
    if (index < 0 || index >= values.size()) return;
    // A preset replaces the value and ends replace mode, so a digit pressed next is appended: ½
    // then 5 gives "0.55".
    m_replaceOnInput = false;
    set(formatQuantity(values[index]));
}

void EditQuantityBottomSheet::set(const QString &value)
{
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}
