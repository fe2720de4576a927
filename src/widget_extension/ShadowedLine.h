#pragma once

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One line of text that may hold what people typed (a name, a meal with its
// emoji) over a photo, with a shadow one pixel below it; it shrinks to
// minimumSize before its end is cut with an ellipsis. Drawn as a picture:
// a Text with a style (Raised, Outline, Sunken) puts colour emoji into an
// alpha glyph cache, and Qt 6.4 writes past that cache's glyph buffer on the
// default renderer. Here colour glyphs keep their colours and their shadow
// is their own shape.
class ShadowedLine : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY fontChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY fontChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY fontChanged)
    // 0 keeps the size: the line is only cut.
    Q_PROPERTY(int minimumSize READ minimumSize WRITE setMinimumSize NOTIFY fontChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorChanged)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadow NOTIFY colorChanged)
    // What the width leaves of it: the pixel size drawn and whether the end is cut.
    Q_PROPERTY(int shownSize READ shownSize NOTIFY laidOut)
    Q_PROPERTY(bool truncated READ truncated NOTIFY laidOut)
public:
    explicit ShadowedLine(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString family() const { return m_family; }
    void setFamily(const QString &family);
    int size() const { return m_size; }
    void setSize(int size);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    int minimumSize() const { return m_minimumSize; }
    void setMinimumSize(int size);
    int shownSize() const { return m_shownSize; }
    bool truncated() const { return m_shownText != m_text; }

    // Draws the line with its shadow, the item's top left corner at the origin.
    void paint(QPainter *painter, qreal dpr) const;

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QFont fontAt(int pixelSize) const;
    void relayout();
    void placeDrawing();

    QString m_text;
    QString m_family = QStringLiteral("Readex Pro");
    int m_size = 12;
    int m_weight = QFont::Medium;
    int m_minimumSize = 0;
    QColor m_color = Qt::white;
    QColor m_shadow = Qt::transparent;
    int m_shownSize = 12;
    QString m_shownText;
    QQuickItem *m_drawing = nullptr;
};
