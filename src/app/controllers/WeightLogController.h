#pragma once

#include "cloud/Database.h"
#include "facility/Registry.h"
#include "models/HealthRecords.h"
#include "models/UserModel.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QVariantList>

#include <optional>

// The signed-in user's weighings, followed live while a profile is read.
class WeightLogController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(QVariantList weightRecords READ weightRecordsValue NOTIFY weightRecordsChanged)
public:
    explicit WeightLogController(QObject *parent = nullptr);
    ~WeightLogController() override;

    void onClose() override;

    const QList<WeightRecordModel> &weightRecords() const { return m_weightRecords; }
    // A failure is printed and rethrown.
    QCoro::Task<void> addWeightRecord(WeightRecordModel record);
    QCoro::Task<void> deleteWeightRecord(QString recordId);
    std::optional<WeightRecordModel> getLatestWeightRecord() const;
    // The day's record, or a 0 kg manual placeholder for that day.
    WeightRecordModel getWeightForDate(const QString &dayKey) const;

public slots:
    // (Re)starts following the records of `uid`.
    void follow(const QString &uid);
    // Stops following and forgets the records; answers still on their way are dropped.
    void clear();

signals:
    void weightRecordsChanged();
    // A weighing was stored.
    void activityLogged(ActivityType kind);

private:
    QVariantList weightRecordsValue() const;
    void _setRecords(QList<WeightRecordModel> records);

    quint64 m_generation = 0;
    QList<WeightRecordModel> m_weightRecords;
    // Day key -> the position of its first record, so a day is found without
    // walking years of weighings; rebuilt with every new list.
    QHash<QString, qsizetype> m_firstOfDay;
    cloud::ListenerRegistration m_listener;
};
