/*
 * Draws icons from a small subset of SVG path syntax. setParts parses each part's path data once
 * into a QPainterPath with a fill colour and a pen. paint replays those parts scaled from the
 * 24-unit grid to the item's size. parsePath walks the data with PathReader, which hands out
 * command letters and numbers past spaces and commas. Elliptical arcs go through appendArc, which
 * converts SVG's endpoint form into a centred arc that Qt can draw and appends its curves to the
 * path.
 */
#include "VectorIcon.h"

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace {

// An SVG elliptical arc from `from` to `to` (endpoint form), appended to
// `path`: converted to its centre form, drawn in the ellipse's own axes.
void appendArc(QPainterPath &path, QPointF from, double rx, double ry, double angleDeg, bool largeArc, bool sweep,
               QPointF to)
{
    // An arc whose end equals its start draws nothing; zero radii turn it into a straight line.
    if (from == to) return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = angleDeg * std::numbers::pi / 180;
    const double c = std::cos(phi), s = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    // The half-chord, rotated into the ellipse's axes, with the chord's midpoint at the origin.
    const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
    // Radii too small to reach the end point grow until they do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        // Scaling both radii by the square root of lambda places the end point exactly on the
        // ellipse.
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Clamped at zero so that rounding, after the radii grew, cannot feed the square root a tiny
    // negative.
    double k = std::sqrt(std::max(0.0, num / den));
    // Of the two possible centres, this sign picks the one that gives the requested arc size and
    // direction.
    if (largeArc == sweep) k = -k;
    // The centre in the rotated frame, relative to the chord's midpoint.
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double start = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // Makes the sign of the sweep agree with the sweep flag by adding or removing a full turn.
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    // Qt's angles run counter-clockwise with y up: the signs flip.
    QPainterPath arc;
    const QRectF box(-rx, -ry, 2 * rx, 2 * ry);
    arc.arcMoveTo(box, -start * 180 / std::numbers::pi);
    // The arc is built around the origin and moved into place afterwards.
    arc.arcTo(box, -start * 180 / std::numbers::pi, -delta * 180 / std::numbers::pi);
    QTransform place;
    place.translate((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    place.rotateRadians(phi);
    // Moves to the chord's midpoint, rotates into the ellipse's axes, then offsets by the centre,
    // in the frame where x1, y1 and cx1, cy1 were derived.
    place.translate(cx1, cy1);
    const QPainterPath placed = place.map(arc);
    // Element 0 is the arc's own move, skipped so the arc continues the current subpath; each
    // curve spans three elements, the curve element and its two data elements.
    for (int i = 1; i < placed.elementCount(); ++i) {
        const QPainterPath::Element e = placed.elementAt(i);
        if (e.type == QPainterPath::CurveToElement) {
            const QPainterPath::Element c2 = placed.elementAt(i + 1), end = placed.elementAt(i + 2);
            path.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
        } else {
            path.lineTo(QPointF(e.x, e.y));
        }
    }
}

class PathReader {
public:
    explicit PathReader(QStringView data) : m_data(data) {}

    // Skips separators first, so trailing spaces or commas still count as the end.
    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_data.size();
    }
    QChar command()
    {
        skipSeparators();
        // Returns a null QChar when the next character is not a letter, and parsePath rejects it
        // as an unknown command.
        return m_pos < m_data.size() && m_data[m_pos].isLetter() ? m_data[m_pos++] : QChar();
    }
    bool nextIsNumber()
    {
        skipSeparators();
        // Anything that is not a letter counts as the start of a number; number() decides whether
        // it really is one.
        return m_pos < m_data.size() && !m_data[m_pos].isLetter();
    }
    bool number(double *out)
    {
        skipSeparators();
        // A number runs to the next space, comma or letter, so a sign packed against the previous
        // number, as in 1-2, is not split and fails to parse.
        qsizetype end = m_pos;
        while (end < m_data.size() && !m_data[end].isSpace() && m_data[end] != u',' && !m_data[end].isLetter()) ++end;
        bool ok = false;
        *out = m_data.sliced(m_pos, end - m_pos).toDouble(&ok);
        m_pos = end;
        // Infinite and NaN values are rejected, so the path never gets non-finite coordinates.
        return ok && std::isfinite(*out);
    }
    bool point(QPointF *out)
    {
        double x, y;
        if (!number(&x) || !number(&y)) return false;
        *out = QPointF(x, y);
        return true;
    }

private:
    void skipSeparators()
    {
        while (m_pos < m_data.size() && (m_data[m_pos].isSpace() || m_data[m_pos] == u',')) ++m_pos;
    }
    QStringView m_data;
    qsizetype m_pos = 0;
};

} // namespace

VectorIcon::VectorIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VectorIcon::setParts(const QVariantList &parts)
{
    // Unchanged parts skip the reparse, the repaint and the signal.
    if (parts == m_parts) return;
    m_parts = parts;
    m_drawn.clear();
    for (const QVariant &value : parts) {
        const QVariantMap part = value.toMap();
        Part drawn;
        drawn.path = parsePath(part.value(QStringLiteral("d")).toString());
        // A missing or unconvertible fill gives an invalid colour, which paint leaves unfilled.
        drawn.fill = part.value(QStringLiteral("fill")).value<QColor>();
        const QColor stroke = part.value(QStringLiteral("stroke")).value<QColor>();
        // A transparent stroke counts as none, so the path is not stroked at all.
        if (stroke.isValid() && stroke.alpha() > 0) {
            const QVariant width = part.value(QStringLiteral("width"));
            drawn.pen = QPen(stroke, width.isValid() ? width.toDouble() : 1.8, Qt::SolidLine,
                             width.isValid() ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
        } else {
            drawn.pen = Qt::NoPen;
        }
        m_drawn.push_back(drawn);
    }
    update();
    emit partsChanged();
}

QPainterPath VectorIcon::parsePath(QStringView data)
{
    QPainterPath path;
    PathReader reader(data);
    QPointF current, start;
    while (!reader.atEnd()) {
        const QChar command = reader.command();
        // Runs a command's step, then repeats it while numbers follow, so L 1 2 3 4 draws two
        // lines; the first failure stops it.
        const auto repeat = [&](auto step) {
            do {
                if (!step()) return false;
            } while (reader.nextIsNumber());
            return true;
        };
        const auto line = [&] {
            if (!reader.point(&current)) return false;
            path.lineTo(current);
            return true;
        };
        bool ok = true;
        switch (command.unicode()) {
        case 'M':
            // The point is also recorded as the subpath start that Z returns to.
            ok = reader.point(&current);
            if (ok) {
                path.moveTo(current);
                start = current;
                // Further pairs after a move are lines.
                if (reader.nextIsNumber()) ok = repeat(line);
            }
            break;
        case 'L':
            ok = repeat(line);
            break;
        case 'C':
            ok = repeat([&] {
                QPointF c1, c2;
                if (!reader.point(&c1) || !reader.point(&c2) || !reader.point(&current)) return false;
                path.cubicTo(c1, c2, current);
                return true;
            });
            break;
        case 'A':
            ok = repeat([&] {
                double rx, ry, angle, large, sweep;
                QPointF to;
                if (!reader.number(&rx) || !reader.number(&ry) || !reader.number(&angle) || !reader.number(&large)
                    || !reader.number(&sweep) || !reader.point(&to))
                    return false;
                // Arc flags are read as numbers; any non-zero value counts as set.
                appendArc(path, current, rx, ry, angle, large != 0, sweep != 0, to);
                current = to;
                return true;
            });
            break;
        case 'Z':
        case 'z':
            path.closeSubpath();
            // Returns the current point to the subpath's start, so a following arc begins from
            // there.
            current = start;
            break;
        default:
            // Any other letter, including every lowercase command except z, or a missing letter
            // fails the whole parse.
            ok = false;
        }
        // One bad command discards everything parsed so far, so the part paints nothing.
        if (!ok) return {};
    }
    return path;
}

void VectorIcon::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The scale is non-uniform when the item is not square, so icons stretch to its width and
    // height.
    painter->scale(width() / 24, height() / 24);
    for (const Part &part : std::as_const(m_drawn)) {
        if (part.fill.isValid() && part.fill.alpha() > 0) painter->fillPath(part.path, part.fill);
        // The fill is drawn before the stroke, so the stroke stays fully visible over it.
        if (part.pen.style() != Qt::NoPen) painter->strokePath(part.path, part.pen);
    }
}
