#pragma once

#include "utils/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

// The cards of one day section, keyed by meal id: a reaction on one card
// changes that card alone.
class TimelineCardsModel : public KeyedListModel<QVariantMap> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by TimelineSectionsModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { CardRole = Qt::UserRole + 1 };

    explicit TimelineCardsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}

    int count() const { return rowCount(); }
    void setCards(const QVariantList &cards);
    // The card at a row, for the screenshot helpers; empty outside the list.
    Q_INVOKABLE QVariantMap cardAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    QString keyOf(const QVariantMap &card) const override;
    bool update(QVariantMap &held, QVariantMap &incoming) override;
};

struct TimelineSection {
    QString day;        // "yyyy-MM-dd"
    QString labelKey;   // "timeline.today", "timeline.yesterday" or empty
    QString dateText;   // the day in the Arabic locale, when labelKey is empty
    int count = 0;
    qint64 calories = 0;
    QVariantList cards; // one map per meal, newest first
    TimelineCardsModel *cardRows = nullptr; // the cards as rows; owned by the sections model
};

// The day sections of one timeline view, newest day first, keyed by day.
class TimelineSectionsModel : public KeyedListModel<TimelineSection> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by TimelineScreenState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { DayRole = Qt::UserRole + 1, LabelKeyRole, DateTextRole, CountRole, CaloriesRole, CardsRole };

    explicit TimelineSectionsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}

    int count() const { return rowCount(); }
    void setSections(QList<TimelineSection> sections);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    QString keyOf(const TimelineSection &row) const override { return row.day; }
    bool update(TimelineSection &held, TimelineSection &incoming) override;
    void arrived(TimelineSection &row) override;
    void left(TimelineSection &row) override;
};
