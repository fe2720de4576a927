#pragma once

#include "facility/Registry.h"

#include <QObject>
#include <QPointer>

// Whether the main navigation's tab bar (and its add button) is hidden. The
// main navigation registers one when none is registered; it leaves the
// registry together with the page that was current at that moment.
class ChromeController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool navHidden READ navHidden WRITE setNavHidden NOTIFY navHiddenChanged)
public:
    explicit ChromeController(QObject *parent = nullptr) : QObject(parent) {}
    void onInit() override;
    void onClose() override;

    bool navHidden() const { return m_navHidden; }
    Q_INVOKABLE void setNavHidden(bool hidden);

signals:
    void navHiddenChanged();

private:
    bool m_navHidden = false;
};

// What QML knows as the singleton "ChromeController": it follows whichever
// ChromeController the registry holds, so views never hold one that the
// registry has already removed. With none registered it reads as shown and
// setNavHidden does nothing.
class ChromeAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool navHidden READ navHidden WRITE setNavHidden NOTIFY changed)
public:
    static ChromeAccess *instance();

    bool available() const { return m_current != nullptr; }
    bool navHidden() const { return m_current && m_current->navHidden(); }
    Q_INVOKABLE void setNavHidden(bool hidden);

    // The ChromeController the registry took (init hook), or none.
    void follow(ChromeController *chrome);
    // `chrome` left the registry (close hook).
    void forget(ChromeController *chrome);

signals:
    void changed();

private:
    using QObject::QObject;
    QPointer<ChromeController> m_current;
};
