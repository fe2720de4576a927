#include "WidgetTextFit.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// The lines `text` takes at `width`, counted up to one past `maxLines`, and
// the height of the first `maxLines` of them.
struct Lines {
    int count = 0;
    double height = 0;
};

Lines lines(const QString &text, const QFont &font, double width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // As Qt Quick lays out its own (not native) text.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    Lines out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && out.count <= maxLines; line = layout.createLine()) {
        line.setLineWidth(width);
        if (++out.count <= maxLines) out.height += line.height();
    }
    layout.endLayout();
    return out;
}

QFont fontOf(const QString &family, int weight, int size)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(std::max(1, size));
    return font;
}

} // namespace

int WidgetTextFit::pixelSize(const QString &text, const QString &family, int weight, int size, int minimum, double width,
                             int maxLines, double height)
{
    minimum = std::min(minimum, size);
    if (text.isEmpty() || width <= 0 || maxLines < 1) return size;
    for (int s = size; s > minimum; --s) {
        const Lines taken = lines(text, fontOf(family, weight, s), width, maxLines);
        if (taken.count <= maxLines && (height <= 0 || taken.height <= height + 1)) return s;
    }
    return minimum;
}

