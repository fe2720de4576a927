// Draws the catalogue's pictures: a plate on a tinted table, food shapes in the dish's colours.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QRandomGenerator>
#include <QFile>
#include <QTextStream>
#include <QDir>
#include <cmath>

// Picks one of the six four-colour palettes from the lower-cased category and the id's hash. The
// category sets a base index, and an odd seed moves it four palettes on.
static QList<QColor> paletteFor(const QString &cat, quint32 seed) {
    static const QList<QList<QColor>> pals = {
        {QColor("#E85D3A"), QColor("#F2A541"), QColor("#7BAE4E"), QColor("#FFF1C9")},
        {QColor("#C98B3F"), QColor("#8C5A2B"), QColor("#E9C46A"), QColor("#6A994E")},
        {QColor("#D1495B"), QColor("#EDAE49"), QColor("#66A182"), QColor("#F5F0E1")},
        {QColor("#9C6644"), QColor("#DDB892"), QColor("#7F5539"), QColor("#B08968")},
        {QColor("#F4A261"), QColor("#E76F51"), QColor("#2A9D8F"), QColor("#E9C46A")},
        {QColor("#A7C957"), QColor("#6A994E"), QColor("#F2E8CF"), QColor("#BC4749")},
    };
    // The tests run in order: dessert (English or Arabic) gives 3, then snack 5, dinner (English
    // or Arabic) 2, lunch 1, and anything else 0.
    int base = cat.contains("dessert") || cat.contains(QString::fromUtf8("حلويات")) ? 3 : cat.contains("snack") ? 5
             : cat.contains("dinner") || cat.contains(QString::fromUtf8("عشاء")) ? 2 : cat.contains("lunch") ? 1 : 0;
    // With an odd seed, dessert's 3 becomes (3 + 4) % 6 = 1 and snack's 5 becomes 9 % 6 = 3. An
    // even seed keeps the base.
    return pals[(base + seed % 2 * 4) % pals.size()];
}

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    // Takes the list file from argv[1] and the output folder from argv[2]. mkpath makes the
    // folder, with any missing parents, and leaves an existing one as it is.
    QFile list(argv[1]);
    list.open(QIODevice::ReadOnly);
    QDir().mkpath(argv[2]);
    QTextStream in(&list);
    while (!in.atEnd()) {
        // Splitting on single spaces keeps empty parts, so a double space leaves the category
        // empty. Any field after the second is ignored.
        const QStringList parts = in.readLine().split(' ');
        if (parts.size() < 2) continue;
        const QString id = parts[0], cat = parts[1].toLower();
        // Every random draw for this picture comes from an rng seeded with the id's hash, so one
        // id always draws the same picture.
        quint32 seed = qHash(id);
        QRandomGenerator rng(seed);
        const auto pal = paletteFor(cat, seed);
        QImage img(480, 320, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient table(0, 0, 480, 320);
        // bounded(n) stays below n, so the hue is 0–359, the saturation 40–79 and the value
        // 200–239.
        const QColor t = QColor::fromHsv(rng.bounded(360), 40 + rng.bounded(40), 200 + rng.bounded(40));
        table.setColorAt(0, t.lighter(115));
        table.setColorAt(1, t.darker(115));
        p.fillRect(img.rect(), table);
        // cloth stripes
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        // Twelve stripes start at x = -200, -140, …, 460, each shifted 0–19 px. The ones far left
        // fall off the image but still use up rng draws.
        for (int x = -200; x < 480; x += 60) p.drawRect(QRectF(x + rng.bounded(20), 0, 18, 320));
        // shadow and plate
        QRadialGradient shadow(QPointF(250, 175), 150);
        shadow.setColorAt(0, QColor(0, 0, 0, 90));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(shadow);
        p.drawEllipse(QPointF(250, 175), 160, 135);
        QRadialGradient plate(QPointF(235, 150), 150);
        plate.setColorAt(0, QColor("#FFFFFF"));
        plate.setColorAt(0.85, QColor("#ECECEC"));
        plate.setColorAt(1, QColor("#D5D5D5"));
        p.setBrush(plate);
        p.drawEllipse(QPointF(240, 160), 145, 125);
        p.setBrush(QColor("#F7F7F7"));
        p.drawEllipse(QPointF(240, 160), 110, 92);
        // food: overlapping blobs
        const int blobs = 10 + rng.bounded(10);
        for (int i = 0; i < blobs; ++i) {
            // The radius, under 70, is stretched by 1.15 across and 0.9 down, so blob centres stay
            // within about 80 px sideways and 63 px up or down of the plate's centre.
            const double a = rng.bounded(2 * M_PI), r = rng.bounded(70.0);
            const QPointF c(240 + std::cos(a) * r * 1.15, 160 + std::sin(a) * r * 0.9);
            QColor col = pal[rng.bounded(pal.size())];
            QRadialGradient g(c - QPointF(8, 8), 34);
            g.setColorAt(0, col.lighter(125));
            g.setColorAt(1, col.darker(110));
            p.setBrush(g);
            QPainterPath path;
            const double size = 18 + rng.bounded(26.0);
            // k runs from 0 through 7, so the last point lands on the first and closes the
            // outline. The radius swings from 0.8 to 1.2 times size: size 30 gives 24 to 36 px.
            const int n = 7;
            for (int k = 0; k <= n; ++k) {
                const double ang = 2 * M_PI * k / n;
                const double rr = size * (0.8 + 0.4 * std::sin(ang * 3 + i));
                const QPointF pt = c + QPointF(std::cos(ang) * rr, std::sin(ang) * rr * 0.85);
                // Each curve's control point lies 0.4 rad behind its end point, 1.2 times farther
                // out across, which bulges the outline into lobes.
                if (k == 0) path.moveTo(pt); else path.quadTo(c + QPointF(std::cos(ang - 0.4) * rr * 1.2, std::sin(ang - 0.4) * rr), pt);
            }
            p.drawPath(path);
        }
        // garnish
        for (int i = 0; i < 26; ++i) {
            const double a = rng.bounded(2 * M_PI), r = rng.bounded(80.0);
            // A nonzero i % 3 picks green, so nine dots (i = 0, 3, …, 24) are cream and seventeen
            // are green.
            p.setBrush(i % 3 ? QColor("#3A7D44") : QColor("#F6F1D1"));
            p.drawEllipse(QPointF(240 + std::cos(a) * r * 1.1, 160 + std::sin(a) * r * 0.85), 3 + rng.bounded(3), 2 + rng.bounded(2));
        }
        // a glass and a napkin at the side
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRoundedRect(QRectF(410, 40, 44, 70), 10, 10);
        // The napkin takes the palette's last colour, lightened.
        p.setBrush(pal.last().lighter(110));
        p.drawRoundedRect(QRectF(20, 220, 70, 80), 8, 8);
        p.end();
        // Written as <id>.jpg in the output folder at JPEG quality 78.
        img.save(QString::fromLatin1(argv[2]) + "/" + id + ".jpg", "JPG", 78);
    }
    return 0;
}
