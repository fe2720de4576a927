#pragma once

#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "models/HealthRecords.h"
#include "controllers/WeightEntryStore.h"
#include "utils/KeyedMapModel.h"
#include "widgets/charts/ChartGeometry.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <optional>

// The figures of one period's records (newest first).
struct WeightStats {
    double change = 0;               // newest minus oldest
    double average = 0;
    std::optional<double> bmi;       // none without a usable height
    int count = 0;
};

// The weight history page: period, tiles, chart and log of the records of
// UserController, with adding and deleting. Colours are theme role names
// ("tone"), resolved by the view.
class WeightRecordsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(WeightLogController *weights READ weights WRITE setWeights REQUIRED)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(QVariantList periodOptions READ periodOptions CONSTANT)
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY changed)
    Q_PROPERTY(bool periodHasRecords READ periodHasRecords NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText NOTIFY changed)
    Q_PROPERTY(QVariantList chartSeries READ chartSeries NOTIFY changed)
    Q_PROPERTY(QVariantList xLabels READ xLabels NOTIFY changed)
    Q_PROPERTY(double xMin READ xMin NOTIFY changed)
    Q_PROPERTY(double xMax READ xMax NOTIFY changed)
    Q_PROPERTY(double yMin READ yMin NOTIFY changed)
    Q_PROPERTY(double yMax READ yMax NOTIFY changed)
    // Grid lines at the multiples of this step, about a fifth of the range.
    Q_PROPERTY(double gridStep READ gridStep NOTIFY changed)
    Q_PROPERTY(KeyedMapModel *rows READ rows CONSTANT)
public:
    static constexpr int kDefaultPeriod = 30;
    static constexpr double kDefaultHeightCm = 170;

    // Records whose timestamp lies strictly after now minus `days` whole days.
    static QList<WeightRecordModel> periodRecords(const QList<WeightRecordModel> &records, const QDateTime &now,
                                                  int days);
    // heightCm: the profile's height; none when no profile is loaded (170 cm
    // is used then). A loaded height of 0 or less gives no BMI.
    static WeightStats stats(const QList<WeightRecordModel> &period, std::optional<double> heightCm);
    static QString bmiTone(double bmi);
    // Every how many days a bottom label is written, for a chart spanning `days`.
    static int labelStep(int days);
    // The weights' range, the target counted when there is one, widened by 1.
    static charts::Range weightRange(const QList<double> &weights, std::optional<double> target);
    // "+1.5", "-0.3", "0.0".
    static QString signedOneDecimal(double value);

    explicit WeightRecordsScreenState(QObject *parent = nullptr);
    WeightRecordsScreenState(UserController *user, WeightLogController *weights, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    WeightLogController *weights() const { return m_weights; }
    void setWeights(WeightLogController *weights);

    int period() const { return m_period; }
    void setPeriod(int days);
    QVariantList periodOptions() const;
    bool hasRecords() const;
    bool periodHasRecords() const { return !m_periodRecords.isEmpty(); }
    QVariantList tiles() const { return m_tiles; }
    bool hasTarget() const { return m_target.has_value(); }
    QString targetText() const;
    QVariantList chartSeries() const { return m_series; }
    QVariantList xLabels() const { return m_xLabels; }
    double xMin() const { return m_xRange.min; }
    double xMax() const { return m_xRange.max; }
    double yMin() const { return m_yRange.min; }
    double yMax() const { return m_yRange.max; }
    // Whole kilograms at least: the labels have no decimals.
    double gridStep() const { return charts::niceStep(m_yRange, 5, 1); }
    KeyedMapModel *rows() const { return m_rows; }

    // "@weight kg\n@date" of chart point `index` (oldest first).
    Q_INVOKABLE QString tooltipText(int index) const;
    // The swiped row: asks, then deletes (deleteDeclined when the answer is no).
    Q_INVOKABLE void confirmDeleteRecord(const QString &recordId);
    Q_INVOKABLE void showWeightInputSheet();

    // Stores the chosen weight and, when it is the newest, makes it the
    // profile's current weight and offers the recalculation; toasts the outcome.
    QCoro::Task<void> addWeight(WeightEntry entry);
    QCoro::Task<void> removeRecord(QString recordId);

signals:
    void changed();
    void deleteDeclined(const QString &recordId);

private:
    void rebuild();
    QCoro::Task<void> _showWeightInputSheet();
    QCoro::Task<void> _confirmDeleteRecord(QString recordId);

    QPointer<UserController> m_user;
    QPointer<WeightLogController> m_weights;
    int m_period = kDefaultPeriod;
    QList<WeightRecordModel> m_periodRecords;
    std::optional<double> m_target;
    QVariantList m_tiles;
    QVariantList m_series;
    QVariantList m_xLabels;
    charts::Range m_xRange;
    charts::Range m_yRange;
    KeyedMapModel *m_rows;
    QSet<QString> m_hiddenIds; // deleted here, still in the controller's list
};
