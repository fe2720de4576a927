#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// A list of records as QML reads it: each record as a gadget in a QVariant.
template <class T> QVariantList toVariantList(const QList<T> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const T &item : items) out.append(QVariant::fromValue(item));
    return out;
}
