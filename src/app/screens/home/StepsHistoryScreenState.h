#pragma once

#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/UserController.h"
#include "controllers/LanguageController.h"
#include "utils/KeyedMapModel.h"

#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class HealthService;

// The steps of the last 7, 30 or 90 calendar days: average, goal days, a
// chart against the goal and the day-by-day list, today first.
class StepsHistoryScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(FitnessController *fitness READ fitness WRITE setFitness REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(QVariantList periodOptions READ periodOptions CONSTANT)
    Q_PROPERTY(bool authorized READ authorized NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(QString goalDaysText READ goalDaysText NOTIFY changed)
    Q_PROPERTY(QString goalText READ goalText NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
    Q_PROPERTY(QVariantList xLabels READ xLabels NOTIFY changed)
    Q_PROPERTY(double ceiling READ ceiling NOTIFY changed)
    Q_PROPERTY(KeyedMapModel *rows READ rows CONSTANT)
public:
    explicit StepsHistoryScreenState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    FitnessController *fitness() const { return m_fitness; }
    void setFitness(FitnessController *c) { m_fitness = c; wire(); }
    UserController *user() const { return m_user; }
    void setUser(UserController *c) { m_user = c; wire(); }
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *c) { m_language = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    int period() const { return m_period; }
    void setPeriod(int days);
    QVariantList periodOptions() const;
    bool authorized() const { return m_authorized; }
    QString averageText() const { return m_averageText; }
    QString goalDaysText() const { return m_goalDaysText; }
    QString goalText() const { return m_goalText; }
    QVariantList series() const { return m_series; }
    QVariantList xLabels() const { return m_xLabels; }
    double ceiling() const { return m_ceiling; }
    // Keyed by day: a new period or count changes the rows in place.
    KeyedMapModel *rows() const { return m_rows; }
    // The chart's touched point: "@count steps" and the day.
    Q_INVOKABLE QString tooltip(int index) const;

    // Numbers as the locale formats whole numbers, grouped: Qt's Arabic
    // locale writes Arabic-Indic digits, so the figures follow the UI language.
    static QString localeNumber(qint64 n, bool arabic);
    // The full Arabic weekday name whatever the UI language.
    static QString arabicWeekday(const QDate &date);

signals:
    void changed();

private:
    bool isArabic() const;
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    QPointer<LanguageController> m_language;
    void refresh();

    QPointer<FitnessController> m_fitness;
    QPointer<UserController> m_user;
    QPointer<HealthService> m_health;
    int m_period = 7;
    bool m_authorized = false;
    QString m_averageText, m_goalDaysText, m_goalText;
    QVariantList m_series, m_xLabels;
    KeyedMapModel *m_rows;
    QList<QDate> m_oldestFirst;
    QList<int> m_stepsOldestFirst;
    double m_ceiling = 12000;
};
