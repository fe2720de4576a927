#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QtQml/qqmlregistration.h>

// ProductReviewScreen: what the extraction read, per serving and for the
// whole package, beside the two photos. Confirming opens the adding screen;
// every other way out restarts the flow.
class ProductReviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString barcode MEMBER m_barcode NOTIFY argsChanged)
    Q_PROPERTY(QVariantMap productData READ productData WRITE setProductData NOTIFY argsChanged)
    Q_PROPERTY(QVariantMap photoLinks MEMBER m_photoLinks NOTIFY argsChanged)
    Q_PROPERTY(QString mealType MEMBER m_mealType NOTIFY argsChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId NOTIFY argsChanged)
    Q_PROPERTY(QString frontLink READ frontLink NOTIFY argsChanged)
    Q_PROPERTY(QString nutritionLink READ nutritionLink NOTIFY argsChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY argsChanged)
    Q_PROPERTY(QString brand READ brand NOTIFY argsChanged)
    Q_PROPERTY(QString servingSizeChip READ servingSizeChip NOTIFY argsChanged)
    Q_PROPERTY(QString servingsChip READ servingsChip NOTIFY argsChanged)
    Q_PROPERTY(QStringList perServing READ perServing NOTIFY argsChanged)
    Q_PROPERTY(QVariantList packageTotals READ packageTotalsList NOTIFY argsChanged)
public:
    // The back key, refused on the review, restarts the flow.
    explicit ProductReviewState(QObject *parent = nullptr);

    QVariantMap productData() const { return m_data; }
    QString barcodeValue() const { return m_barcode; }
    QVariantMap photoLinksValue() const { return m_photoLinks; }
    QString mealTypeValue() const { return m_mealType; }
    void setProductData(const QVariantMap &data);
    QString frontLink() const { return m_photoLinks.value(QStringLiteral("front")).toString(); }
    QString nutritionLink() const { return m_photoLinks.value(QStringLiteral("nutrition")).toString(); }
    QString productName() const;
    QString brand() const;
    QString servingSizeChip() const;
    QString servingsChip() const;
    // Calories, protein, carbs and fat per serving, written as the service sent them.
    QStringList perServing() const;
    // The same for the whole package, rounded.
    QList<qint64> packageTotals() const;
    QVariantList packageTotalsList() const;

    // A value written as sent: 101 stays "101", 10.5 "10.5".
    static QString asSent(const QVariant &value);
    static double totalServings(const QVariantMap &data);

    // "Confirm & Add Product": the adding screen on top.
    Q_INVOKABLE void confirm();
    // `_exitToInstructionsScreen`.
    Q_INVOKABLE void restart();

signals:
    void argsChanged();

private:
    QString m_barcode;
    QVariantMap m_data;
    QVariantMap m_photoLinks;
    QString m_mealType;

protected:
    int m_routeId = 0;
};
