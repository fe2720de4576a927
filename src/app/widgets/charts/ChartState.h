#pragma once

#include <QObject>

// The base of the chart kit's logic objects: every input goes through
// change(), which drops what was computed from the old inputs (invalidate())
// and tells the view once.
class ChartState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void geometryChanged();

protected:
    template <class T> void change(T &field, const T &value)
    {
        if (field == value) return;
        field = value;
        invalidate();
        emit geometryChanged();
    }
    // Drops cached geometry.
    virtual void invalidate() {}
};
