#pragma once

#include "facility/Registry.h"
#include "store/KeyValueStore.h"

#include <QObject>

#include <optional>

#include <QCoroTask>

// Per-user guide flags in the light store. The welcome sheets are not built
// yet: until they are, no welcome is ever due and showing one does nothing.
class GuideController : public QObject, public Registrable {
    Q_OBJECT
public:
    explicit GuideController(KeyValueStore *store, QObject *parent = nullptr) : QObject(parent), m_store(store) {}
    KeyValueStore *store() const { return m_store; }

    // Whether the guide welcome is due; not yet: never.
    virtual QCoro::Task<bool> shouldShowWelcome();
    // Whether the version-2 welcome is due; nothing while undetermined. Not yet: never.
    virtual std::optional<bool> shouldShowV2Welcome() const;
    // Show the welcome sheets; they complete when the sheet closes. Not yet: nothing shown.
    virtual QCoro::Task<void> showGuideWelcome();
    virtual QCoro::Task<void> showNalvo2Welcome();

    // The quick action panel's coach hint, once per user on this device.
    bool shouldCoachPanel() const;
    void markPanelCoached();

private:
    KeyValueStore *m_store;
};
