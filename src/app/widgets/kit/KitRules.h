#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The arithmetic of the UI kit and the tab bar: which option is selected,
// where a sliding thumb sits, how a slider snaps and a stepper steps, how a
// macro bar and a stat grid divide their room. Views only place what these
// functions compute.
namespace KitRules {

// Position of the first value equal to selected, or -1.
int selectedIndex(const QVariantList &values, const QVariant &selected);

// Directional alignment of item `index` among `count`: -1 at the start edge,
// +1 at the end edge. The index is clamped into range; one item sits at 0.
double slotAlignment(int index, int count);

// The x of a child of `childWidth` inside `containerWidth` placed at a
// directional alignment; the start edge is the right one in right-to-left.
double alignedX(double alignment, double containerWidth, double childWidth, bool rightToLeft);

// What a slider shows for `value`: clamped into min..max and snapped to the
// nearest of `divisions` equal steps (no snapping when divisions < 1).
double sliderValue(double value, double min, double max, int divisions);

// The stepper's next value after one step in `direction` (+1 or -1),
// clamped into min..max.
int stepperNext(int value, int direction, int min, int max, int step);
inline bool stepperCanDecrease(int value, int min) { return value > min; }
inline bool stepperCanIncrease(int value, int max) { return value < max; }

// Shares of the bar for protein, carbohydrates and fat; all 0 when there is
// nothing to show. Negative amounts count as 0.
QList<double> macroShares(qint64 protein, qint64 carbs, qint64 fat);

// Rows of a grid of `count` items in `columns` columns, in list order; a
// short last row is padded with -1 (an empty cell).
QList<QList<int>> gridRows(int count, int columns);

// A section header's title: upper case (only cased letters change).
QString sectionTitle(const QString &title);

// An emoji as the emoji font draws it: without its presentation selectors.
// The font has only colour glyphs, and a selector it is not handed falls
// back to a text font, which breaks joined sequences and stretches the line.
QString emojiText(const QString &emoji);

// The text styles of the kit.
enum class TextKind { ScreenTitle, Title, Section, Body, Caption, Value, Stat };
struct TextStyle {
    double size;
    int weight;            // QFont::Weight
    bool secondaryColour;  // textSecondary, else textPrimary
    double letterSpacing;
};
TextStyle textStyle(TextKind kind);

} // namespace KitRules
