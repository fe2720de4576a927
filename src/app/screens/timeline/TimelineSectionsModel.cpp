#include "screens/timeline/TimelineSectionsModel.h"

void TimelineSectionsModel::setSections(QList<TimelineSection> sections)
{
    const int before = rowCount();
    sync(std::move(sections));
    if (rowCount() != before) emit countChanged();
}

bool TimelineSectionsModel::update(TimelineSection &held, TimelineSection &incoming)
{
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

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
    case CardsRole: return s.cards;
    default: return {};
    }
}

QHash<int, QByteArray> TimelineSectionsModel::roleNames() const
{
    return {{DayRole, "day"}, {LabelKeyRole, "labelKey"}, {DateTextRole, "dateText"},
            {CountRole, "mealCount"}, {CaloriesRole, "calories"}, {CardsRole, "cards"}};
}
