/*
 * Backs the weight-entry sheet: a keypad edits a text value, a wheel picks one of the last kDays
 * dates, and Done closes the route with the parsed weight and date. show() makes the state under
 * the navigator, opens the sheet, then stores the top route id that done() and cancel() close
 * with. The caller reads the closing value back as a map. The first key replaces the start text
 * instead of extending it.
 */
#include "widgets/WeightRecordBottomSheet.h"

#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "utils/DayKey.h"

#include <QDebug>
#include <QPointer>

QString WeightRecordBottomSheet::startText(double weight) { return QString::number(weight, 'f', 1); }

QList<QDateTime> WeightRecordBottomSheet::dateList(const QDateTime &now)
{
    // Calendar days, so a change of the clocks neither repeats nor skips one.
    QList<QDateTime> out;
    // addDays keeps the time of day; with kDays 15 the list runs from now (i = 0) back 14 days,
    // newest first.
    for (int i = 0; i < kDays; ++i) out.append(now.addDays(-i));
    return out;
}

double WeightRecordBottomSheet::readValue(const QString &text)
{
    QString t = text;
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.toDouble();
}

WeightRecordBottomSheet::WeightRecordBottomSheet(double startWeight, const QDateTime &now, QObject *parent)
    : QObject(parent), _value(startText(startWeight)), _selectedDate(now), m_dates(dateList(now))
{
}

int WeightRecordBottomSheet::selectedIndex() const
{
    // Only the date part is compared, so a matching day is found whatever its time. The
    // constructor starts at now, which is m_dates[0], and selectRow only picks list entries, so -1
    // needs an outside change.
    const QDate day = _selectedDate.date();
    for (int i = 0; i < m_dates.size(); ++i)
        if (m_dates[i].date() == day) return i;
    return -1;
}

QVariantList WeightRecordBottomSheet::datesValue() const
{
    QVariantList out;
    for (const QDateTime &d : m_dates) out.append(dayKey(d.date()));
    return out;
}

void WeightRecordBottomSheet::setValue(const QString &v)
{
    // Emits only on a real change, so a refused key sends no signal.
    if (v == _value) return;
    _value = v;
    emit valueChanged();
}

void WeightRecordBottomSheet::_updateValue(int digit)
{
    const QString d = QString::number(digit);
    // The first key after opening replaces the start text: "72.0" then 8 gives "8".
    if (m_firstKey) {
        m_firstKey = false;
        setValue(d);
        return;
    }
    qCDebug(lcWeight).noquote() << "digit:" << d;
    qCDebug(lcWeight).noquote() << "value:" << _value;
    // A bare zero is replaced, not extended, so "0" then 7 gives "7" and never "07".
    if (_value == QLatin1String("0") || _value == QLatin1String("0.0")) {
        setValue(d);
        return;
    }
    // Traced from "8": 0 gives "80", 5 gives "805", then 1 is refused; "." gives "805.", 3 gives
    // "805.3", and a further digit is refused.
    const qsizetype point = _value.indexOf(QLatin1Char('.'));
    if (point < 0) {
        if (_value.size() < 3) setValue(_value + d); // three digits before the point at most
        return;
    }
    if (point == _value.size() - 1) setValue(_value + d); // one digit after it
}

void WeightRecordBottomSheet::_toggleDecimal()
{
    // As the first key the point starts a fresh "0.", so 5 next gives "0.5". Later it adds a point
    // only when there is none.
    if (m_firstKey) {
        m_firstKey = false;
        setValue(QStringLiteral("0."));
        return;
    }
    if (!_value.contains(QLatin1Char('.'))) setValue(_value + QLatin1Char('.'));
}

void WeightRecordBottomSheet::_backspace()
{
    // Backspace ends the first-key mode, so "72.0" becomes "72." and a 5 then gives "72.5".
    // Deleting the last character leaves "0", which the next digit replaces.
    m_firstKey = false;
    QString v = _value;
    v.chop(1);
    setValue(v.isEmpty() ? QStringLiteral("0") : v);
}

void WeightRecordBottomSheet::selectRow(int index)
{
    // An index off the wheel or the date already chosen changes nothing and sends no signal.
    if (index < 0 || index >= m_dates.size() || m_dates[index] == _selectedDate) return;
    _selectedDate = m_dates[index];
    emit selectedDateChanged();
}

WeightEntry WeightRecordBottomSheet::result() const { return {readValue(_value), _selectedDate}; }

QVariantMap WeightRecordBottomSheet::resultMap() const
{
    const WeightEntry r = result();
    return {{QStringLiteral("weight"), r.weight}, {QStringLiteral("date"), r.date}};
}

void WeightRecordBottomSheet::done()
{
    // A weight of 0 would become the current weight and the base of the targets.
    if (!(result().weight > 0)) return;
    // A route id of 0 means the sheet was never opened through show(), so nothing closes.
    if (m_routeId) Navigator::instance()->close(m_routeId, resultMap());
}

void WeightRecordBottomSheet::cancel()
{
    if (m_routeId) Navigator::instance()->close(m_routeId);
}

QCoro::Task<std::optional<WeightEntry>> WeightRecordBottomSheet::show(double startWeight)
{
    // The navigator is the parent so the state outlives this coroutine's suspension; the QPointer
    // guards the later deleteLater in case the parent has already destroyed it.
    auto *sheet = new WeightRecordBottomSheet(startWeight, Clock::now(), Navigator::instance());
    QPointer<WeightRecordBottomSheet> guard(sheet);
    QVariantMap props;
    props.insert(QString::fromLatin1("state"), QVariant::fromValue<QObject *>(sheet));
    auto *nav = Navigator::instance();
    // The route id is known only once the route is open; the sheet needs it to close itself.
    auto task = nav->openForResult(Navigator::Sheet, QString::fromLatin1(source), props);
    sheet->setRouteId(nav->topRouteId());
    const QVariant result = co_await std::move(task);
    if (guard) guard->deleteLater();
    const QVariantMap map = result.toMap();
    // cancel() closes without a map, and any value without "weight" counts as no entry.
    if (result.typeId() != QMetaType::QVariantMap || !map.contains(QString::fromLatin1("weight")))
        co_return std::nullopt;
    WeightEntry entry;
    entry.weight = map.value(QString::fromLatin1("weight")).toDouble();
    entry.date = map.value(QString::fromLatin1("date")).toDateTime();
    co_return entry;
}
