#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Colour emoji drawn once per text, pixel size, device pixel ratio and
// colour (the colour counts only for symbols the emoji font lacks), then shared: a
// colour glyph is a PNG inside the font, and decoding it again for every row
// of every day is what made a day change slow. The images are kept up to a
// byte budget, the least recently used dropped first (and drawn again when
// asked for).
class EmojiGlyphs {
public:
    // The app's own emoji at their sizes take about 6 MB at a 3x ratio; the
    // rest leaves room for the emoji that meals and messages bring.
    static constexpr qsizetype kDefaultBudget = 16 * 1024 * 1024;

    explicit EmojiGlyphs(qsizetype budgetBytes = kDefaultBudget) : m_images(budgetBytes) {}
    static EmojiGlyphs &shared();
    // The font a Text with the emoji family and this pixel size draws with.
    static QFont font(int pixelSize);

    // Logical size of the text as a Text with the emoji font shows it.
    QSizeF size(const QString &text, int pixelSize);
    // The drawn text at that size; the same image (sharing its pixels) for the same key.
    QImage image(const QString &text, int pixelSize, qreal dpr, const QColor &color);
    int drawnCount() const { return m_drawn; }
    qsizetype heldBytes() const { return m_images.totalCost(); }

private:
    struct Key {
        QString text;
        int pixelSize;
        qreal dpr;
        QRgb color;
        bool operator==(const Key &o) const
        {
            return text == o.text && pixelSize == o.pixelSize && dpr == o.dpr && color == o.color;
        }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.pixelSize, k.dpr, k.color);
        }
    };
    struct Metrics {
        QSizeF size;
        bool tinted = false; // some glyph comes from a text font, drawn in the pen's colour
    };
    Metrics metrics(const QString &text, int pixelSize);

    QHash<QPair<QString, int>, Metrics> m_metrics;
    QCache<Key, QImage> m_images;
    int m_drawn = 0;
};

// The view of one emoji: paints the shared image, so a row that changes its
// emoji lays out and decodes nothing.
class KitEmojiGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QFont font READ font NOTIFY pixelSizeChanged)
    // As a Text's: where the emoji sits when the item is larger than it.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY alignmentChanged)
public:
    explicit KitEmojiGlyph(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int size);
    QColor color() const { return m_color; }
    QFont font() const { return EmojiGlyphs::font(m_pixelSize); }
    void setColor(const QColor &color);
    int horizontalAlignment() const { return m_hAlign; }
    void setHorizontalAlignment(int align);
    int verticalAlignment() const { return m_vAlign; }
    void setVerticalAlignment(int align);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void pixelSizeChanged();
    void colorChanged();
    void alignmentChanged();

private:
    void relayout();

    QString m_text;
    int m_pixelSize = 20;
    QColor m_color = Qt::black;
    int m_hAlign = Qt::AlignLeft;
    int m_vAlign = Qt::AlignTop;
    bool m_mirrored = false;
};
