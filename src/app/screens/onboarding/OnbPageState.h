#pragma once

#include "facility/Navigator.h"

#include <QObject>

// Base of the onboarding pages' states: the route the page is shown in, so
// that what arrives after a wait is applied only while the page is shown.
class OnbPageState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int routeId READ routeId WRITE setRouteId NOTIFY routeIdChanged)
public:
    using QObject::QObject;
    int routeId() const { return m_routeId; }
    void setRouteId(int id)
    {
        if (id == m_routeId) return;
        m_routeId = id;
        emit routeIdChanged();
    }
    // A page not yet placed in its route (its state may finish work before
    // the route hands over its id) counts as shown; a closed route does not.
    bool isShown() const { return !m_routeId || Navigator::instance()->contains(m_routeId); }

signals:
    void routeIdChanged();

private:
    int m_routeId = 0;
};
