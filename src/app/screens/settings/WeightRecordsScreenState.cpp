/*
 * Turns the weight log and the profile into everything the weight records screen shows: four stat
 * tiles, chart series with axis ranges and labels, and log rows held in a KeyedMapModel. rebuild
 * recomputes all of it from scratch and runs on each change of user, weight controller, period,
 * profile, record list or hidden ids, ending with one changed signal. The period records are
 * treated as newest first; the chart walks them backwards so it reads oldest first. Deleting and
 * adding go through a confirmation dialog or input sheet awaited as a coroutine, with QPointer
 * guards around each await.
 */
#include "WeightRecordsScreenState.h"

#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "widgets/ConfirmDialog.h"
#include "controllers/WeightEntryStore.h"
#include "widgets/WeightRecordBottomSheet.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/KeyedMapModel.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <cmath>

namespace {
QString text(const char *key, const QVariantMap &params = {})
{
    return AppTranslations::tr(QString::fromLatin1(key), params);
}
// Rounds to tenths before formatting. For example, -0.04 rounds to -0.0, which compares equal to 0
// and is replaced by 0.0, giving "0.0".
QString oneDecimal(double v)
{
    // Never "-0.0".
    const double r = std::round(v * 10) / 10;
    return QString::number(r == 0 ? 0.0 : r, 'f', 1);
}
// Records are placed on calendar days in Clock's time zone, so "today" and the chart's day numbers
// follow the app clock rather than the device zone.
QDate localDate(const QDateTime &t) { return t.toTimeZone(Clock::zone()).date(); }
// Day then month without padding, for example "5/3".
QString dayMonth(const QDate &d) { return QString::number(d.day()) + QLatin1Char('/') + QString::number(d.month()); }
QLocale interfaceLocale()
{
    // Without a current locale, weekday names use Arabic (Saudi Arabia).
    return AppTranslations::currentLocale().value_or(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
}
QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }
} // namespace

// Keeps records strictly after now minus the given number of whole 24-hour days, in the input
// order. With days = 7, a record exactly seven days old is excluded.
QList<WeightRecordModel> WeightRecordsScreenState::periodRecords(const QList<WeightRecordModel> &records,
                                                                 const QDateTime &now, int days)
{
    const qint64 start = now.toMSecsSinceEpoch() - qint64(days) * 24 * 3600 * 1000;
    QList<WeightRecordModel> out;
    for (const auto &r : records)
        if (r.timestamp.toMSecsSinceEpoch() > start) out.append(r);
    return out;
}

// The change is first minus last, which is newest minus oldest here. The BMI uses the newest
// weight. For example, 80 kg at 180 cm gives 80 / 1.8² ≈ 24.7. A missing height falls back to
// kDefaultHeightCm, while a height of 0 leaves the BMI unset.
WeightStats WeightRecordsScreenState::stats(const QList<WeightRecordModel> &period, std::optional<double> heightCm)
{
    WeightStats s;
    s.count = int(period.size());
    if (period.isEmpty()) return s;
    double sum = 0;
    for (const auto &r : period) sum += r.weight;
    s.average = sum / s.count;
    s.change = period.constFirst().weight - period.constLast().weight;
    const double height = heightCm.value_or(kDefaultHeightCm);
    if (height > 0) s.bmi = period.constFirst().weight / std::pow(height / 100, 2);
    return s;
}

// The bands are below 18.5, 18.5 to under 25, 25 to under 30, and 30 and above.
QString WeightRecordsScreenState::bmiTone(double bmi)
{
    if (bmi < 18.5) return QString::fromLatin1("accent");
    if (bmi < 25) return QString::fromLatin1("success");
    if (bmi < 30) return QString::fromLatin1("warning");
    return QString::fromLatin1("danger");
}

// For example, 7 days gives a step of 1, 14 gives 2, 30 gives 5, 90 gives 10, 180 gives 20, and
// 365 gives 10 × ceil(4.06) = 50.
int WeightRecordsScreenState::labelStep(int days)
{
    if (days <= 7) return 1;
    if (days <= 14) return 2;
    if (days <= 30) return 5;
    // Longer periods keep to about nine labels, which fit the phone's width.
    return 10 * int(std::ceil(days / 90.0));
}

// The target is included so its line is always inside the range, and a 1 kg margin is added on
// each side. For example, weights {70, 72} with target 68 give {67, 73}. With nothing at all, the
// range is {0, 1}.
charts::Range WeightRecordsScreenState::weightRange(const QList<double> &weights, std::optional<double> target)
{
    QList<double> all = weights;
    if (target) all.append(*target);
    if (all.isEmpty()) return {0, 1};
    const auto [lo, hi] = std::minmax_element(all.cbegin(), all.cend());
    return {*lo - 1, *hi + 1};
}

QString WeightRecordsScreenState::signedOneDecimal(double value)
{
    // The mark keeps the sign before the number in right-to-left text.
    const QString text = oneDecimal(value);
    const QChar ltr(0x200E);
    // The sign is chosen from the value rounded to tenths, matching oneDecimal. So 1.26 becomes
    // "+1.3", 0.04 becomes "0.0" with no sign, and -0.3 becomes "-0.3". Only signed results get
    // the left-to-right mark.
    return std::round(value * 10) > 0 ? ltr + QString::fromLatin1("+") + text : std::round(value * 10) < 0 ? ltr + text : text;
}

// The row model is parented to this object. The initial rebuild fills tiles, ranges and an empty
// model before any controller is set.
WeightRecordsScreenState::WeightRecordsScreenState(QObject *parent) : QObject(parent), m_rows(new KeyedMapModel(this))
{
    rebuild();
}

WeightRecordsScreenState::WeightRecordsScreenState(UserController *user, WeightLogController *weights, QObject *parent)
    : WeightRecordsScreenState(parent)
{
    setUser(user);
    setWeights(weights);
}

void WeightRecordsScreenState::setUser(UserController *user)
{
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    // A profile change can move the target, height and BMI, so it triggers a full rebuild.
    if (m_user) connect(m_user, &UserController::profileChanged, this, &WeightRecordsScreenState::rebuild);
    rebuild();
}

void WeightRecordsScreenState::setWeights(WeightLogController *weights)
{
    if (m_weights == weights) return;
    if (m_weights) disconnect(m_weights, nullptr, this, nullptr);
    m_weights = weights;
    if (m_weights) connect(m_weights, &WeightLogController::weightRecordsChanged, this, &WeightRecordsScreenState::rebuild);
    rebuild();
}

// An unchanged period does nothing. Any other value, including one not in periodOptions, is used
// as a day count.
void WeightRecordsScreenState::setPeriod(int days)
{
    if (days == m_period) return;
    m_period = days;
    rebuild();
}

QVariantList WeightRecordsScreenState::periodOptions() const
{
    const QList<QPair<const char *, int>> options{{"settings.period_7days", 7},
                                                  {"settings.period_30days", 30},
                                                  {"settings.period_90days", 90},
                                                  {"settings.period_6months", 180},
                                                  {"settings.period_year", 365}};
    QVariantList out;
    for (const auto &[key, days] : options) out.append(QVariantMap{{"label", text(key)}, {"value", days}});
    return out;
}

bool WeightRecordsScreenState::hasRecords() const { return m_weights && !m_weights->weightRecords().isEmpty(); }

QString WeightRecordsScreenState::targetText() const
{
    return m_target ? text("settings.target_with_value", {{"value", oneDecimal(*m_target)}}) : QString();
}

void WeightRecordsScreenState::rebuild()
{
    // The profile is taken once per rebuild, and every step below reads this local value.
    const std::optional<UserModel> profile = m_user ? m_user->userModel() : std::nullopt;
    QList<WeightRecordModel> records = m_weights ? m_weights->weightRecords() : QList<WeightRecordModel>{};
    // Records being deleted are removed from view before the period filter, so they leave tiles,
    // chart and log alike.
    records.removeIf([this](const WeightRecordModel &r) { return m_hiddenIds.contains(r.id); });
    m_periodRecords = periodRecords(records, Clock::now(), m_period);
    // An unset target (0) draws no line: it would stretch the chart to 0 kg.
    m_target.reset();
    if (profile && profile->targetWeight.value_or(0) > 0) m_target = profile->targetWeight;

    // Tiles.
    std::optional<double> height;
    if (profile) height = profile->heightValue();
    const WeightStats s = stats(m_periodRecords, height);
    // Sign, colour and icon of the change as shown: +0.04 reads 0.0, no change.
    const double tenths = std::round(s.change * 10);
    // A gain is shown as danger and a loss as success.
    const QString changeTone = tenths > 0   ? QString::fromLatin1("danger")
                               : tenths < 0 ? QString::fromLatin1("success")
                                            : QString::fromLatin1("textSecondary");
    const QString changeEmoji = QString::fromUtf8(tenths > 0 ? "📈" : tenths < 0 ? "📉" : "➖");
    m_tiles = {
        QVariantMap{{"emoji", changeEmoji}, {"value", signedOneDecimal(s.change)}, {"label", text("settings.weight_change")},
                    {"tone", changeTone}},
        QVariantMap{{"emoji", "📊"}, {"value", oneDecimal(s.average)}, {"label", text("settings.average_weight")},
                    {"tone", "accent"}},
        QVariantMap{{"emoji", "⚖️"}, {"value", s.bmi ? oneDecimal(*s.bmi) : QString::fromUtf8("—")},
                    {"label", text("settings.bmi")}, {"tone", s.bmi ? bmiTone(*s.bmi) : QString::fromLatin1("textSecondary")}},
        QVariantMap{{"emoji", "📝"}, {"value", QString::number(s.count)}, {"label", text("settings.measurement_count")},
                    {"tone", ""}},
    };

    // Chart: oldest first, x the day since the oldest record's day, so the
    // axis runs by date and one day's readings stand together.
    const int n = int(m_periodRecords.size());
    QList<double> weights;
    QList<QPointF> values;
    QVariantList points;
    // Day 0 is the oldest record's local date. If there are no records, firstDay stays invalid and
    // the loop does not run.
    const QDate firstDay = n > 0 ? localDate(m_periodRecords.constLast().timestamp) : QDate();
    for (int i = 0; i < n; ++i) {
        const WeightRecordModel &r = m_periodRecords.at(n - 1 - i);
        const double x = double(firstDay.daysTo(localDate(r.timestamp)));
        weights.append(r.weight);
        values.append({x, r.weight});
        points.append(point(x, r.weight));
    }
    const int lastDay = values.isEmpty() ? 0 : int(values.constLast().x());
    // When every reading falls on one day, lastDay is 0 and the axis becomes -1 to 1, which
    // centres the point instead of giving a zero-width range.
    m_xRange = lastDay == 0 ? charts::Range{-1, 1} : charts::Range{0, double(lastDay)};
    m_xLabels.clear();
    // The label step is computed from the span in days, counting both ends. For example, lastDay
    // 179 gives a step of 20 and labels at days 0, 20 and so on up to 160: nine labels.
    if (n > 0)
        for (int d = 0, step = labelStep(lastDay + 1); d <= lastDay; d += step)
            m_xLabels.append(QVariantMap{{"x", d}, {"text", dayMonth(firstDay.addDays(d))}});
    m_yRange = weightRange(weights, m_target);
    m_series.clear();
    // Dots are drawn only up to 30 readings.
    m_series.append(QVariantMap{{"points", points}, {"tone", "accent"}, {"width", 3}, {"area", true},
                                {"dots", n <= 30}, {"smooth", true}, {"opacity", 1.0}});
    const QList<double> trend = charts::trendLine(values);
    // The trend series is added only when trendLine returns values, and each value is paired with
    // the x of the reading at the same index.
    if (!trend.isEmpty()) {
        QVariantList trendPoints;
        for (int i = 0; i < trend.size(); ++i) trendPoints.append(point(values[i].x(), trend[i]));
        m_series.append(QVariantMap{{"points", trendPoints}, {"tone", "muted"}, {"width", 2}, {"smooth", false},
                                    {"dash", QVariantList{3, 2}}, {"opacity", 0.6}});
    }
    // The target line spans the whole x range, including the -1 to 1 range of a single day.
    if (m_target)
        m_series.append(QVariantMap{{"points", QVariantList{point(m_xRange.min, *m_target), point(m_xRange.max, *m_target)}},
                                    {"tone", "success"}, {"width", 2}, {"smooth", false},
                                    {"dash", QVariantList{2.5, 2.5}}, {"opacity", 1.0}});

    // Log: newest first, each against the next older record.
    QList<QVariantMap> rows;
    const QDate today = Clock::today();
    const QLocale locale = interfaceLocale();
    for (int i = 0; i < n; ++i) {
        const WeightRecordModel &r = m_periodRecords.at(i);
        const QDate day = localDate(r.timestamp);
        QVariantMap row{{"key", r.id},
                        {"isToday", day == today},
                        {"dayLabel", day == today ? text("settings.today") : locale.toString(day, QString::fromLatin1("dddd"))},
                        {"dateText", dayMonth(day)},
                        {"weightText", text("settings.weight_with_unit", {{"value", oneDecimal(r.weight)}})},
                        {"barTone", QString::fromLatin1(m_target && r.weight <= *m_target ? "success" : "accent")},
                        {"hasChange", i + 1 < n}};
        if (i + 1 < n) {
            // The difference is rounded to tenths before the arrow and tone are chosen, so the
            // arrow agrees with the text. For example, 70.04 after 70.0 shows "−" and "0.0".
            const double diff = std::round((r.weight - m_periodRecords.at(i + 1).weight) * 10) / 10;
            row.insert("changeArrow", QString::fromUtf8(diff > 0 ? "↑" : diff < 0 ? "↓" : "−"));
            row.insert("changeTone", QString::fromLatin1(diff > 0 ? "danger" : diff < 0 ? "success" : "textSecondary"));
            row.insert("changeText", oneDecimal(std::abs(diff)));
        }
        rows.append(row);
    }
    // The rows are keyed by record id.
    m_rows->setRows(rows);
    emit changed();
}

// The index is in chart order, oldest first, so it is mapped back into the newest-first list. An
// index out of range gives an empty string.
QString WeightRecordsScreenState::tooltipText(int index) const
{
    const int n = int(m_periodRecords.size());
    if (index < 0 || index >= n) return {};
    const WeightRecordModel &r = m_periodRecords.at(n - 1 - index);
    return text("settings.weight_tooltip",
              {{"weight", oneDecimal(r.weight)}, {"date", dayMonth(localDate(r.timestamp))}});
}

void WeightRecordsScreenState::confirmDeleteRecord(const QString &recordId) { _confirmDeleteRecord(recordId); }

// A no is reported with deleteDeclined so the view can restore the row. This happens only while
// the screen still exists.
QCoro::Task<void> WeightRecordsScreenState::_confirmDeleteRecord(QString recordId)
{
    QPointer<WeightRecordsScreenState> self(this);
    auto asking = confirmAction(QString::fromLatin1("settings.delete_record"),
                                QString::fromLatin1("settings.delete_record_confirm"), true);
    const bool yes = co_await asking;
    if (!self) co_return;
    if (!yes) {
        emit self->deleteDeclined(recordId);
        co_return;
    }
    auto removing = self->removeRecord(recordId);
    co_await removing;
}

// The id is hidden before the request, so the row disappears at once. On success it stays hidden,
// which keeps the row out until the stored list no longer contains it. Without a weight
// controller, nothing happens.
QCoro::Task<void> WeightRecordsScreenState::removeRecord(QString recordId)
{
    QPointer<WeightRecordsScreenState> self(this);
    QPointer<WeightLogController> weights = m_weights;
    if (!weights) co_return;
    // The row leaves at once; the list follows when the query delivers.
    m_hiddenIds.insert(recordId);
    rebuild();
    try {
        auto deleting = weights->deleteWeightRecord(recordId);
        co_await deleting;
        AppToast::success(text("common.done"), text("settings.record_deleted_success"));
    } catch (const std::exception &) {
        AppToast::error(text("common.error"), text("settings.record_delete_error"));
        // The record is still stored and listed: put its row back.
        if (self) {
            self->m_hiddenIds.remove(recordId);
            self->rebuild();
        }
    }
}

void WeightRecordsScreenState::showWeightInputSheet() { _showWeightInputSheet(); }

// The sheet starts at the profile's current weight, or 0 without a profile. A dismissed sheet (no
// entry) adds nothing.
QCoro::Task<void> WeightRecordsScreenState::_showWeightInputSheet()
{
    QPointer<WeightRecordsScreenState> self(this);
    const double start = m_user && m_user->userModel() ? m_user->userModel()->currentWeightValue() : 0;
    auto sheet = WeightRecordBottomSheet::show(start);
    const std::optional<WeightEntry> entry = co_await sheet;
    if (!entry || !self) co_return;
    auto adding = self->addWeight(*entry);
    co_await adding;
}

// A missing profile is thrown and ends in the error toast. The recalculation dialog is offered
// only when the stored entry is reported as the newest, and only while this screen and the
// controller still exist.
QCoro::Task<void> WeightRecordsScreenState::addWeight(WeightEntry entry)
{
    QPointer<WeightRecordsScreenState> self(this);
    QPointer<UserController> user = m_user;
    try {
        if (!user || !user->userModel()) throw std::runtime_error("no profile loaded");
        auto storing = storeWeightEntry(user, m_weights, user->userModel()->userId, entry);
        const bool newest = co_await storing;
        bool targetsRefused = false;
        // No co_await inside a condition: g++ 12 loses the coroutine when it is skipped.
        if (newest && self && user) {
            auto asking = user->showRecalculateCaloriesDialog();
            const bool recalculate = co_await asking;
            if (recalculate && user) {
                auto recalculating = user->recalculateAndUpdateCalories();
                const bool stored = co_await recalculating;
                // A false result from the recalculation means the targets were refused.
                targetsRefused = !stored;
            }
        }
        // The controller has said why the targets stay: that toast stays up.
        if (targetsRefused) co_return;
        AppToast::success(text("common.done"), text("settings.weight_recorded_success"));
    } catch (const std::exception &e) {
        qCWarning(lcWeight).noquote() << QString::fromLatin1("Error recording weight: ") + errorText(e);
        AppToast::error(text("common.error"), text("settings.weight_record_error"));
    }
}
