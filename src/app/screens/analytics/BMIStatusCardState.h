#pragma once

#include "controllers/UserController.h"
#include "screens/analytics/AnalyticsFigures.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The body mass index of the profile: value, category and gauge position,
// and the explanation dialog of the nine categories. Follows the profile.
class BMIStatusCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(double bmi READ bmi NOTIFY changed)
    Q_PROPERTY(bool hasBmi READ hasBmi NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed)
    Q_PROPERTY(QColor categoryColor READ categoryColor NOTIFY changed)
    Q_PROPERTY(double gaugePosition READ gaugePosition NOTIFY changed)
    Q_PROPERTY(QVariantList gaugeColors READ gaugeColors CONSTANT)
public:
    static constexpr const char *dialogSource = "qrc:/Nalvo/screens/analytics/BMIExplanationDialog.qml";

    explicit BMIStatusCardState(QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);

    double bmi() const { return m_bmi; }
    bool hasBmi() const { return m_bmi > 0; }
    QString valueText() const { return analytics::oneDecimal(m_bmi); }
    QString categoryName() const;
    QColor categoryColor() const;
    double gaugePosition() const { return analytics::gaugePosition(m_bmi); }
    QVariantList gaugeColors() const;
    // [{name, color, emoji, description, range}] in list order, translated
    // when first asked for.
    QVariantList categories() const;

    // Opens the dialog with the BMI of this moment.
    Q_INVOKABLE int showExplanation();

signals:
    void changed();

private:
    void _update();

    QPointer<UserController> m_user;
    double m_bmi = 0;
    mutable QVariantList m_categories;
};
