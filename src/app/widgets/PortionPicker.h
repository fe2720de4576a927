#pragma once

#include "models/MealModel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The actions of the portion picker on a product meal's portion. It keeps no
// portion of its own: every action hands a new portion to `changed`, and the
// owner passes it back in.
class PortionPicker : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PortionPickerState)
    Q_PROPERTY(QVariant portion READ portionValue WRITE setPortion NOTIFY portionChanged)
    Q_PROPERTY(bool amountMode READ amountMode NOTIFY portionChanged)
    Q_PROPERTY(bool showFullPackage READ showFullPackage NOTIFY portionChanged)
    Q_PROPERTY(QString unit READ unit NOTIFY portionChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY portionChanged)
    Q_PROPERTY(QString amountText READ amountText NOTIFY portionChanged)
    Q_PROPERTY(QString servingsText READ servingsText NOTIFY portionChanged)
    Q_PROPERTY(QString servingSizeText READ servingSizeText NOTIFY portionChanged)
public:
    using QObject::QObject;

    static bool _amountMode(const MealPortion &p) { return p.mode == QLatin1String("amount"); }
    static double _amountStep(const MealPortion &p) { return p.servingSizeValue() >= 10 ? 5 : 1; }
    static QString _fmt(double value);
    static MealPortion fullPackage(const MealPortion &p);
    static MealPortion withMode(const MealPortion &p, const QString &mode);
    static MealPortion plus(const MealPortion &p);
    // Nothing when minus would bring the amount to 0 or the servings below 0.5.
    static std::optional<MealPortion> minus(const MealPortion &p);
    static MealPortion _setAmount(const MealPortion &p, double amount);
    static MealPortion _setServings(const MealPortion &p, double servings);

    QVariant portionValue() const { return QVariant::fromValue(m_portion); }
    void setPortion(const QVariant &portion);
    bool amountMode() const { return _amountMode(m_portion); }
    bool showFullPackage() const { return m_portion.servingsTotalValue() > 1; }
    QString unit() const { return m_portion.unit; }
    QString amountText() const { return _fmt(m_portion.amountValue()); }
    QString servingsText() const { return _fmt(m_portion.servings()); }
    QString servingSizeText() const { return _fmt(m_portion.servingSizeValue()); }
    QString valueText() const;

    Q_INVOKABLE void takeFullPackage() { emit changed(QVariant::fromValue(fullPackage(m_portion))); }
    Q_INVOKABLE void setMode(const QString &mode) { emit changed(QVariant::fromValue(withMode(m_portion, mode))); }
    Q_INVOKABLE void increase() { emit changed(QVariant::fromValue(plus(m_portion))); }
    Q_INVOKABLE void decrease();
    // The amount sheet in amount mode, the quantity sheet in servings mode.
    Q_INVOKABLE void editValue();

signals:
    void portionChanged();
    void changed(const QVariant &portion);

private:
    MealPortion m_portion;
};
