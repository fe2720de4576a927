#pragma once

#include "utils/NextTurn.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The base of the chart kit's logic objects: every input goes through
// change(), which drops what was computed from the old inputs (invalidate())
// and tells the view once.
//
// The rows a view repeats (grid lines, labels, dots) are keyed models that a
// change updates in place, so a new count keeps the delegates it can. They
// follow the inputs once the bindings of a change have settled (a queued
// call, ahead of the frame it asks for) rather than at each input: a view
// sets several inputs one after another and the ranges between them are
// nothing to draw.
class ChartState : public QObject {
    Q_OBJECT
public:
    explicit ChartState(QObject *parent = nullptr) : QObject(parent) { scheduleRows(); }

    // Brings the rows up to the inputs now (tests, and readers before the queued call).
    void flushRows() const
    {
        m_rows.flush();
    }

signals:
    void geometryChanged();

protected:
    template <class T> void change(T &field, const T &value)
    {
        if (field == value) return;
        field = value;
        invalidate();
        scheduleRows();
        emit geometryChanged();
    }
    // Drops cached geometry.
    virtual void invalidate() {}
    // Updates the row models from the inputs.
    virtual void syncRows() {}

    // Rows keyed by their position ("key"): a new list changes the rows in
    // place and adds or drops the ones past the end.
    static QList<QVariantMap> positionalRows(const QVariantList &rows)
    {
        QList<QVariantMap> out;
        out.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QVariantMap row = rows.at(i).toMap();
            row.insert(QStringLiteral("key"), QString::number(i));
            out.append(std::move(row));
        }
        return out;
    }

    void scheduleRows()
    {
        m_rows.ask();
    }

private:
    mutable NextTurn m_rows{this, [this] { syncRows(); }};
};
