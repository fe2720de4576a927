#pragma once

#include "facility/Registry.h"
#include "store/KeyValueStore.h"

#include <QObject>

// Per-user guide flags in the light store.
class GuideController : public QObject, public Registrable {
    Q_OBJECT
public:
    explicit GuideController(KeyValueStore *store, QObject *parent = nullptr) : QObject(parent), m_store(store) {}
    KeyValueStore *store() const { return m_store; }
private:
    KeyValueStore *m_store;
};
