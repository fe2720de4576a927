/*
 * Gives QML the chart of logged weights for a period ending today: the series, axis ranges, labels
 * and change texts. Both controllers are REQUIRED, and each setter connects to its controller's
 * change signal and rebuilds. Every property notifies through the single changed() signal. That
 * signal is emitted after _prepareData copies cached Figures into m_points, m_stats, m_tone and
 * m_series, the only members the getters read.
 */
#pragma once

#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "screens/analytics/AnalyticsFigures.h"
#include "screens/analytics/PeriodCache.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The weighed days of the period as a line over a dashed least-squares
// trend, the scale, the change and the average. Follows the weight records
// and the profile while shown.
class WeightTrendChartState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(WeightLogController *weights READ weights WRITE setWeights REQUIRED)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(bool hasPoints READ hasPoints NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
    Q_PROPERTY(double xMin READ xMin NOTIFY changed)
    Q_PROPERTY(double xMax READ xMax NOTIFY changed)
    Q_PROPERTY(double yMin READ yMin NOTIFY changed)
    Q_PROPERTY(double yMax READ yMax NOTIFY changed)
    Q_PROPERTY(double gridStep READ gridStep NOTIFY changed)
    Q_PROPERTY(QVariantList xLabels READ xLabels NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    Q_PROPERTY(QString changeTone READ changeTone NOTIFY changed)
    Q_PROPERTY(QString changeIcon READ changeIcon NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
public:
    explicit WeightTrendChartState(QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    WeightLogController *weights() const { return m_weights; }
    void setWeights(WeightLogController *weights);

    int period() const { return m_period; }
    void setPeriod(int days);
    bool hasPoints() const { return !m_points.isEmpty(); }
    const QList<analytics::WeightDataPoint> &points() const { return m_points; }
    const analytics::WeightStats &stats() const { return m_stats; }
    QVariantList series() const { return m_series; }
    // A lone point stands in the middle.
    double xMin() const { return m_points.size() > 1 ? 0 : -1; }
    // With zero or one point the range is -1..1, centring index 0; with n points it spans 0..n-1,
    // so 0..6 for seven points.
    double xMax() const { return m_points.size() > 1 ? double(m_points.size() - 1) : 1; }
    // The y range pads the lowest and highest weight by one on each side: 70.2..73.8 becomes
    // 69.2..74.8.
    double yMin() const { return m_stats.min - 1; }
    double yMax() const { return m_stats.max + 1; }
    double gridStep() const { return analytics::weightGridStep(m_stats); }
    QVariantList xLabels() const;
    QString changeText() const { return analytics::signedChange(m_stats.change); }
    QString changeTone() const { return m_tone; }
    // "up", "down" or "dash".
    QString changeIcon() const;
    QString averageText() const { return analytics::oneDecimal(m_stats.average); }

    // "@weight kg" and the date under it.
    Q_INVOKABLE QString tooltipText(int index) const;

signals:
    void changed();

private:
    // What the cache holds per period length: everything _prepareData copies into the members
    // below.
    struct Figures {
        QList<analytics::WeightDataPoint> points;
        analytics::WeightStats stats;
        QString tone;
        QVariantList series;
    };
    // Builds the figures for m_period days ending today; called through the cache only on a miss.
    Figures _figures(const QDate &today) const;
    void _prepareData();
    // The records or the profile changed.
    void _refresh();

    QPointer<UserController> m_user;
    QPointer<WeightLogController> m_weights;
    int m_period = 0;
    // Keyed by period length; cleared by _refresh and on a new day.
    PeriodCache<Figures> m_cache;
    // Copies of the current period's figures.
    QList<analytics::WeightDataPoint> m_points;
    analytics::WeightStats m_stats;
    QString m_tone;
    QVariantList m_series;
};
