#pragma once

#include <QObject>
#include <QPointer>

// Points `slot` at `next` for a setter of a handed-in object: what `listener`
// connected to the old one is dropped. False when nothing changed.
template <class T>
bool repoint(QPointer<T> &slot, T *next, QObject *listener)
{
    if (slot == next) return false;
    if (slot) QObject::disconnect(slot, nullptr, listener, nullptr);
    slot = next;
    return true;
}
