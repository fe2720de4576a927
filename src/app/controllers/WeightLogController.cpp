/*
 * Follows the signed-in user's weight records through one live query and keeps them as a list plus
 * a day-key index built on each delivery. follow() replaces the query and clear() bumps a
 * generation counter that each delivery is checked against, so answers meant for an earlier user
 * are dropped. Writes go straight to the cloud; the followed list changes only when the listener
 * delivers.
 */
#include "controllers/WeightLogController.h"

#include "controllers/FollowedRecords.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "utils/CloudAccess.h"
#include "utils/DatedWrite.h"
#include "utils/ErrorText.h"
#include "utils/VariantList.h"

#include <QPointer>

WeightLogController::WeightLogController(QObject *parent) : QObject(parent) {}

WeightLogController::~WeightLogController() { m_listener.remove(); }

void WeightLogController::onClose() { m_listener.remove(); }

void WeightLogController::follow(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    QPointer<WeightLogController> self(this);
    // The generation is captured now; a later clear() bumps it, so a delivery from this query that
    // arrives afterwards fails the check and is ignored.
    const quint64 generation = m_generation;
    // The previous query is stopped first, so only one listener feeds the list.
    m_listener.remove();
    m_listener = followRecords<WeightRecordModel>(
        db->collection(QStringLiteral("weight_records"))
            .whereEqualTo(QStringLiteral("userId"), uid)
            .orderBy(QStringLiteral("timestamp"), true),
        QStringLiteral("weight records"), [self, generation] { return self && self->m_generation == generation; },
        [self](QList<WeightRecordModel> records) { self->_setRecords(std::move(records)); });
}

void WeightLogController::clear()
{
    // Bumped before the listener is removed, so a callback already queued also sees a changed
    // generation.
    ++m_generation;
    m_listener.remove();
    _setRecords({});
}

void WeightLogController::_setRecords(QList<WeightRecordModel> records)
{
    m_weightRecords = std::move(records);
    m_firstOfDay.clear();
    m_firstOfDay.reserve(m_weightRecords.size());
    for (qsizetype i = 0; i < m_weightRecords.size(); ++i)
        if (!m_firstOfDay.contains(m_weightRecords.at(i).date)) m_firstOfDay.insert(m_weightRecords.at(i).date, i);
    emit weightRecordsChanged();
}

QCoro::Task<void> WeightLogController::addWeightRecord(WeightRecordModel record)
{
    // The controller can be destroyed during the awaited write, so the signal is sent only if it
    // still exists.
    QPointer<WeightLogController> self(this);
    try {
        const QVariantMap data = record.toFirestore();
        // Checked before the write starts; a throw here takes the same print-and-rethrow path as a
        // failed write.
        datedwrite::require(QStringLiteral("The weight record"), data, {QStringLiteral("date")}, {QStringLiteral("timestamp")});
        auto write = database()->collection(QStringLiteral("weight_records")).add(data);
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error adding weight record: ") + errorText(e);
        throw;
    }
    if (self) emit self->activityLogged(ActivityType::weight);
}

QCoro::Task<void> WeightLogController::deleteWeightRecord(QString recordId)
{
    try {
        auto write = database()->doc(QStringLiteral("weight_records/") + recordId).remove();
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error deleting weight record: ") + errorText(e);
        throw;
    }
}

std::optional<WeightRecordModel> WeightLogController::getLatestWeightRecord() const
{
    if (m_weightRecords.isEmpty()) return std::nullopt;
    // The first element of the list as the query ordered it; with no records there is no latest.
    return m_weightRecords.constFirst();
}

WeightRecordModel WeightLogController::getWeightForDate(const QString &dayKey) const
{
    // A hit returns the day's first record through the index, with no walk over the list.
    if (const auto at = m_firstOfDay.constFind(dayKey); at != m_firstOfDay.cend()) return m_weightRecords.at(*at);
    WeightRecordModel placeholder;
    placeholder.date = dayKey;
    // The placeholder carries the current moment, not a moment on the requested day.
    placeholder.timestamp = Clock::now();
    placeholder.weight = 0;
    placeholder.unit = QStringLiteral("kg");
    placeholder.source = QStringLiteral("manual");
    return placeholder;
}

QVariantList WeightLogController::weightRecordsValue() const { return toVariantList(m_weightRecords); }
