#pragma once

#include "utils/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

// Rows of plain maps keyed by their "key" entry, for lists whose rows a
// view shows as they are: the delegate reads `model.row`. A row that stays
// keeps its delegate (a swiped or confirming row survives a change elsewhere).
class KeyedMapModel : public KeyedListModel<QVariantMap> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a page state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { KeyRole = Qt::UserRole + 1, RowRole };

    explicit KeyedMapModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    void setRows(QList<QVariantMap> rows);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    QString keyOf(const QVariantMap &row) const override { return row.value(QStringLiteral("key")).toString(); }
    bool update(QVariantMap &held, QVariantMap &incoming) override;
};
