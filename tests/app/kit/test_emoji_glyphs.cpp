// Colour emoji drawn once per text, size and pixel ratio, and the view that
// shows them sized and placed like the Text it stands in for.
#include "widgets/kit/EmojiGlyphs.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

namespace {

// Whether any pixel is drawn, and whether one has colour (a colour glyph,
// not a monochrome fallback).
bool hasColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.saturation() > 60) return true;
        }
    return false;
}

} // namespace

class EmojiGlyphsTest : public QObject {
    Q_OBJECT
private slots:
    void drawnOncePerKey()
    {
        EmojiGlyphs glyphs;
        const QImage first = glyphs.image("🍳", 24, 1.0, Qt::black);
        QVERIFY(hasColour(first));
        QCOMPARE(glyphs.drawnCount(), 1);
        // The same key hands out the same pixels, drawing nothing.
        QCOMPARE(glyphs.image("🍳", 24, 1.0, Qt::black).cacheKey(), first.cacheKey());
        QCOMPARE(glyphs.drawnCount(), 1);

        const QImage larger = glyphs.image("🍳", 48, 1.0, Qt::black);
        QVERIFY(larger.cacheKey() != first.cacheKey());
        QVERIFY(larger.width() > first.width());
        // Another ratio: as large on screen, twice the pixels.
        const QImage sharp = glyphs.image("🍳", 24, 2.0, Qt::black);
        QCOMPARE(sharp.deviceIndependentSize(), first.deviceIndependentSize());
        QCOMPARE(sharp.width(), first.width() * 2);
        const QImage other = glyphs.image("🥚", 24, 1.0, Qt::black);
        QVERIFY(other.cacheKey() != first.cacheKey());
        QCOMPARE(glyphs.drawnCount(), 4);
    }

    // A colour glyph ignores the pen, so every theme shares its image; a
    // symbol the emoji font lacks is drawn in the pen's colour, one per colour.
    void penColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shared");
        QTest::newRow("colour emoji") << "🍳" << true;
        QTest::newRow("with a variation selector") << "🍽️" << true;
        QTest::newRow("joined sequence") << "🏃‍♀️" << true;
        QTest::newRow("symbol the emoji font lacks") << "↻" << false;
        QTest::newRow("emoji beside such a symbol") << "🍳↻" << false;
    }
    void penColour()
    {
        QFETCH(QString, text);
        QFETCH(bool, shared);
        EmojiGlyphs glyphs;
        const QImage dark = glyphs.image(text, 24, 1.0, Qt::black);
        const QImage light = glyphs.image(text, 24, 1.0, Qt::white);
        QCOMPARE(dark.cacheKey() == light.cacheKey(), shared);
        QCOMPARE(glyphs.drawnCount(), shared ? 1 : 2);
        if (!shared) QVERIFY(dark != light);
    }

    // Past the byte budget the least recently used image goes; asked for
    // again it is drawn again, as before. One larger than the budget is
    // drawn and not kept.
    void boundedByBytes()
    {
        const qsizetype one = EmojiGlyphs().image("🍳", 24, 1.0, Qt::black).sizeInBytes();
        EmojiGlyphs glyphs(2 * one + one / 2);
        const QImage egg = glyphs.image("🍳", 24, 1.0, Qt::black);
        glyphs.image("🥚", 24, 1.0, Qt::black);
        QCOMPARE(glyphs.image("🍳", 24, 1.0, Qt::black).cacheKey(), egg.cacheKey()); // now the most recent
        glyphs.image("🍎", 24, 1.0, Qt::black); // evicts the least recent: 🥚
        QCOMPARE(glyphs.drawnCount(), 3);
        QVERIFY(glyphs.heldBytes() <= 2 * one + one / 2);
        QCOMPARE(glyphs.image("🍳", 24, 1.0, Qt::black).cacheKey(), egg.cacheKey());
        QCOMPARE(glyphs.drawnCount(), 3);
        const QImage again = glyphs.image("🥚", 24, 1.0, Qt::black);
        QCOMPARE(glyphs.drawnCount(), 4);
        QVERIFY(hasColour(again));
        QCOMPARE(again.size(), egg.size());

        const qsizetype held = glyphs.heldBytes();
        const QImage huge = glyphs.image("🍳", 96, 2.0, Qt::black);
        QVERIFY(hasColour(huge));
        QVERIFY(huge.sizeInBytes() > 2 * one + one / 2);
        QCOMPARE(glyphs.heldBytes(), held);
        QCOMPARE(glyphs.drawnCount(), 5);
    }

    // The view keeps drawing through the shared glyphs once they are over full.
    void viewDrawsAfterEviction()
    {
        KitEmojiGlyph glyph;
        glyph.setPixelSize(24);
        glyph.setText("🍳");
        glyph.setSize(QSizeF(glyph.implicitWidth(), glyph.implicitHeight()));
        const auto paint = [&glyph] {
            QImage canvas(glyph.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            glyph.paint(&p);
            return canvas;
        };
        QVERIFY(hasColour(paint()));
        EmojiGlyphs &shared = EmojiGlyphs::shared();
        const int drawn = shared.drawnCount();
        // Large images, together over the budget, push the small one out.
        qsizetype pushed = 0;
        int big = 0;
        for (const char *emoji : {"🍎", "🥚", "🍌", "🥑", "🍇", "🍊", "🍋", "🍉", "🍓", "🥝", "🍍", "🥥"}) {
            if (pushed > EmojiGlyphs::kDefaultBudget) break;
            pushed += shared.image(QString::fromUtf8(emoji), 120, 8.0, Qt::black).sizeInBytes();
            ++big;
            QVERIFY(shared.heldBytes() <= EmojiGlyphs::kDefaultBudget);
        }
        QVERIFY(pushed > EmojiGlyphs::kDefaultBudget);
        QVERIFY(hasColour(paint()));
        QCOMPARE(shared.drawnCount(), drawn + big + 1);
    }

    // The emoji view takes the size a Text with the emoji font takes, so
    // rows and chips keep their layout.
    void sizedLikeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("plate") << "🍽️" << 24;
        QTest::newRow("egg, chip size") << "🥚" << 14;
        QTest::newRow("flag sequence") << "🇸🇦" << 20;
        QTest::newRow("a symbol the emoji font lacks") << "↻" << 16;
        QTest::newRow("empty") << "" << 20;
    }
    void sizedLikeText()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\n"
                                          "Text { font.family: \"Noto Color Emoji\"; font.pixelSize: %1 }")
                              .arg(size)
                              .toUtf8(),
                          {});
        std::unique_ptr<QObject> made(component.create());
        auto *reference = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(reference, qPrintable(component.errorString()));
        reference->setProperty("text", text);
        KitEmojiGlyph glyph;
        glyph.setPixelSize(size);
        glyph.setText(text);
        QCOMPARE(glyph.implicitHeight(), reference->implicitHeight());
        QVERIFY2(qAbs(glyph.implicitWidth() - reference->implicitWidth()) < 1.0,
                 qPrintable(QString("%1 vs %2").arg(glyph.implicitWidth()).arg(reference->implicitWidth())));
    }
};

QTEST_MAIN(EmojiGlyphsTest)
#include "test_emoji_glyphs.moc"
