#pragma once

#include "controllers/WeightEntryStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

// The one sheet for entering a body weight: a keypad for kilograms with one
// decimal and a wheel of the last 15 days. It writes nothing; its caller
// stores the record.
class WeightRecordBottomSheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(QVariantList dates READ datesValue CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedDateChanged)
public:
    static constexpr const char *source = "qrc:/Nalvo/widgets/WeightRecordBottomSheet.qml";
    static constexpr int kDays = 15;

    // Opens the sheet with the start weight; nothing when it was closed
    // without Done.
    static QCoro::Task<std::optional<WeightEntry>> show(double startWeight);

    // The start weight with exactly one decimal ("72.0").
    static QString startText(double weight);
    // `now` and the same time of day on each of the 14 calendar days before.
    static QList<QDateTime> dateList(const QDateTime &now);
    // The typed text as a number ("80." reads as 80).
    static double readValue(const QString &text);

    explicit WeightRecordBottomSheet(double startWeight, const QDateTime &now, QObject *parent = nullptr);

    QString value() const { return _value; }
    QDateTime selectedDate() const { return _selectedDate; }
    int selectedIndex() const;
    const QList<QDateTime> &dates() const { return m_dates; }
    QVariantList datesValue() const;
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    // The keys and the wheel.
    Q_INVOKABLE void pressDigit(int digit) { _updateValue(digit); }
    Q_INVOKABLE void pressDecimal() { _toggleDecimal(); }
    Q_INVOKABLE void pressBackspace() { _backspace(); }
    Q_INVOKABLE void selectRow(int index);
    // The result Done closes the sheet with.
    WeightEntry result() const;
    Q_INVOKABLE QVariantMap resultMap() const;
    // Refuses a weight of 0 or less: the sheet stays open.
    Q_INVOKABLE void done();
    Q_INVOKABLE void cancel();

signals:
    void valueChanged();
    void selectedDateChanged();

private:
    void _updateValue(int digit);
    void _toggleDecimal();
    void _backspace();
    void setValue(const QString &v);

    QString _value;
    QDateTime _selectedDate;
    bool m_firstKey = true;
    QList<QDateTime> m_dates;
    int m_routeId = 0;
};
