/*
 * Pure functions behind the kit's widgets: option matching, thumb alignment, slider snapping,
 * stepper stepping, macro bar shares, grid layout, title and emoji text, and the table of text
 * styles. None keeps state, so each result depends only on its arguments. Empty ranges, zero
 * counts, NaN and overflow are handled inside, not by callers.
 */
#include "widgets/kit/KitRules.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace KitRules {

namespace {
// Only integer and floating types count as numbers; bool, char and strings do not, so true never
// matches 1.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Equal values: numbers by value whatever their C++ type (a view hands 1 as
// a double), anything else only with the same type ("1" is not 1).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Compares through double, so an int 1 equals a double 1.0.
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    return a.metaType() == b.metaType() && a == b;
}
} // namespace

int selectedIndex(const QVariantList &values, const QVariant &selected)
{
    // A linear scan: with duplicates the first match wins, and an empty list gives -1.
    for (int i = 0; i < values.size(); ++i)
        if (sameValue(values.at(i), selected)) return i;
    return -1;
}

double slotAlignment(int index, int count)
{
    if (count <= 1) return 0.0;
    const int c = std::clamp(index, 0, count - 1);
    // Spreads the indexes evenly over -1..+1. Example: with count 3, index 0 gives -1, 1 gives 0
    // and 2 gives +1; index 5 is clamped to 2.
    return double(c) / double(count - 1) * 2.0 - 1.0;
}

double alignedX(double alignment, double containerWidth, double childWidth, bool rightToLeft)
{
    // A child wider than its container gets no room, so it sits at x 0 whatever the alignment.
    const double room = std::max(0.0, containerWidth - childWidth);
    const double fromStart = (alignment + 1.0) / 2.0 * room;
    // Example: with room 100, alignment -1 gives 0 left-to-right and 100 right-to-left; alignment
    // 0 gives 50 either way.
    return rightToLeft ? room - fromStart : fromStart;
}

double sliderValue(double value, double min, double max, int divisions)
{
    // Written as a negation so NaN bounds also fall here, as do empty and inverted ranges; all of
    // them return min.
    if (!(max > min)) return min;
    double v = std::isnan(value) ? min : std::clamp(value, min, max);
    if (divisions >= 1) {
        const double step = (max - min) / divisions;
        // Example: min 0, max 1 and divisions 4 give step 0.25; value 0.6 rounds to n 2, so the
        // result is 0.5.
        const double n = std::round((v - min) / step);
        v = min + n * step;
        // Keep decimal steps exact (0.1 + 7 * 0.1 is 0.8, not 0.7999...).
        v = std::round(v * 1e9) / 1e9;
        // Clamped again because rounding to nine decimals can push the value just past a bound.
        v = std::clamp(v, min, max);
    }
    return v;
}

int stepperNext(int value, int direction, int min, int max, int step)
{
    // Computed in 64 bits so value plus step cannot overflow int before clamping; only the sign of
    // direction counts, and zero steps up.
    const qint64 next = qint64(value) + qint64(direction >= 0 ? 1 : -1) * qint64(step);
    // std::clamp is undefined for an inverted range, so the value is returned unchanged instead.
    if (min > max) return value;
    return int(std::clamp<qint64>(next, min, max));
}

QList<double> macroShares(qint64 protein, qint64 carbs, qint64 fat)
{
    const double p = double(std::max<qint64>(protein, 0));
    const double c = double(std::max<qint64>(carbs, 0));
    const double f = double(std::max<qint64>(fat, 0));
    const double total = p + c + f;
    // Also covers all-negative input, since negative amounts were raised to 0 above.
    if (total <= 0) return {0.0, 0.0, 0.0};
    return {p / total, c / total, f / total};
}

QList<QList<int>> gridRows(int count, int columns)
{
    QList<QList<int>> rows;
    if (count <= 0 || columns <= 0) return rows;
    for (int start = 0; start < count; start += columns) {
        QList<int> row;
        // Example: count 5 with 2 columns gives [0,1], [2,3], [4,-1].
        for (int i = start; i < start + columns; ++i) row.append(i < count ? i : -1);
        rows.append(row);
    }
    return rows;
}

QString sectionTitle(const QString &title) { return title.toUpper(); }

QString emojiText(const QString &emoji)
{
    QString out = emoji;
    out.remove(QChar(0xFE0F)); // emoji presentation
    out.remove(QChar(0xFE0E)); // text presentation
    return out;
}

TextStyle textStyle(TextKind kind)
{
    switch (kind) {
    case TextKind::ScreenTitle: return {28, QFont::Bold, false, 0};
    case TextKind::Title: return {17, QFont::Bold, false, 0};
    case TextKind::Section: return {13, QFont::Bold, true, 0.4};
    case TextKind::Body: return {16, QFont::Normal, false, 0};
    case TextKind::Caption: return {13, QFont::Normal, true, 0};
    case TextKind::Value: return {16, QFont::Bold, false, 0};
    case TextKind::Stat: return {24, QFont::Bold, false, 0};
    }
    // Reached only for a value outside the listed kinds; it matches the Body style.
    return {16, QFont::Normal, false, 0};
}

} // namespace KitRules
