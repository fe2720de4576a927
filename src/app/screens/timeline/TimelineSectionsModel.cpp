/*
 * Implements two keyed list models: one of a timeline view's day sections, keyed by day, and one
 * per section of that day's meal cards, keyed by the card's "id". setSections and setCards pass
 * the new rows to the base class's sync, which uses the keyOf, update, arrived and left overrides.
 * Each section makes its own card model when it arrives and schedules its deletion when it leaves.
 * Card changes go to that child model, so a section row changes only when its header does.
 */
#include "screens/timeline/TimelineSectionsModel.h"

#include <QQmlEngine>

// ---------------------------------------------------------------- cards

void TimelineCardsModel::setCards(const QVariantList &cards)
{
    // Only a change in row count emits countChanged, so a sync that swaps rows but keeps, say, 5
    // rows emits nothing.
    const int before = rowCount();
    QList<QVariantMap> rows;
    rows.reserve(cards.size());
    for (const QVariant &c : cards) rows.append(c.toMap());
    sync(std::move(rows));
    if (rowCount() != before) emit countChanged();
}

QVariantMap TimelineCardsModel::cardAt(int row) const
{
    // A row outside the list, such as -1 or rowCount(), yields an empty map.
    return row >= 0 && row < rowCount() ? rowAt(row) : QVariantMap();
}

QString TimelineCardsModel::keyOf(const QVariantMap &card) const
{
    return card.value(QStringLiteral("id")).toString();
}

bool TimelineCardsModel::update(QVariantMap &held, QVariantMap &incoming)
{
    // Returning false for an identical card means its row reports no change.
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

QVariant TimelineCardsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index) || role != CardRole) return {};
    return rowAt(index.row());
}

QHash<int, QByteArray> TimelineCardsModel::roleNames() const { return {{CardRole, "card"}}; }

// ---------------------------------------------------------------- sections

void TimelineSectionsModel::setSections(QList<TimelineSection> sections)
{
    const int before = rowCount();
    sync(std::move(sections));
    if (rowCount() != before) emit countChanged();
}

bool TimelineSectionsModel::update(TimelineSection &held, TimelineSection &incoming)
{
    // The cards change inside their own model; the section row only for its header.
    if (held.cards != incoming.cards) {
        // The held cards are updated first so the next comparison sees them, and setCards then
        // syncs only the changed cards by meal id.
        held.cards = incoming.cards;
        held.cardRows->setCards(held.cards);
    }
    const auto header = [](const TimelineSection &s) { return std::tie(s.labelKey, s.dateText, s.count, s.calories); };
    // A change to cards alone, such as a new reaction, returns false here and leaves the header
    // untouched.
    if (header(held) == header(incoming)) return false;
    held.labelKey = incoming.labelKey;
    held.dateText = incoming.dateText;
    held.count = incoming.count;
    held.calories = incoming.calories;
    return true;
}

void TimelineSectionsModel::arrived(TimelineSection &row)
{
    row.cardRows = new TimelineCardsModel(this);
    // C++ ownership keeps the QML engine from collecting the model it receives through the cards
    // role; the model's lifetime ends only through left.
    QQmlEngine::setObjectOwnership(row.cardRows, QQmlEngine::CppOwnership);
    row.cardRows->setCards(row.cards);
}

// A view may still hold the cards until it drops the section's delegate.
void TimelineSectionsModel::left(TimelineSection &row) { row.cardRows->deleteLater(); }

QVariant TimelineSectionsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const TimelineSection &s = rowAt(index.row());
    switch (role) {
    case DayRole: return s.day;
    case LabelKeyRole: return s.labelKey;
    case DateTextRole: return s.dateText;
    case CountRole: return s.count;
    case CaloriesRole: return s.calories;
    case CardsRole: return QVariant::fromValue(s.cardRows);
    default: return {};
    }
}

QHash<int, QByteArray> TimelineSectionsModel::roleNames() const
{
    return {{DayRole, "day"}, {LabelKeyRole, "labelKey"}, {DateTextRole, "dateText"},
            {CountRole, "mealCount"}, {CaloriesRole, "calories"}, {CardsRole, "cards"}};
}
