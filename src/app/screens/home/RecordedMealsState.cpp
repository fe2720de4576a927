#include "screens/home/RecordedMealsState.h"

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "facility/Registry.h"
#include "services/MealInputHandler.h"
#include "utils/NumberFormat.h"
#include "utils/Console.h"

#include <QDebug>

QList<RecordedMealsState::Option> RecordedMealsState::foodInputOptions(bool showSearch, bool isBeta)
{
    QList<Option> options;
    Option photo{QStringLiteral("📸"), QStringLiteral("meals.photoFood"), QStringLiteral("meals.photoFoodSubtitle")};
    photo.isCamera = true;
    options << photo;
    Option describe{QStringLiteral("📝"), QStringLiteral("meals.describeFood"), QStringLiteral("meals.describeFoodSubtitle")};
    describe.isCamera = false;
    options << describe;
    Option barcode{QStringLiteral("𝄃𝄃𝄂𝄂"), QStringLiteral("meals.scanBarcode"), QStringLiteral("meals.scanBarcodeSubtitle"), isBeta};
    barcode.isBarcode = true;
    options << barcode;
    if (showSearch) {
        Option search{QStringLiteral("🔍"), QStringLiteral("meals.searchGrocery"), QStringLiteral("meals.searchGrocerySubtitle"),
                      isBeta};
        search.isCamera = false;
        search.isSearch = true;
        options << search;
    }
    Option manual{QStringLiteral("🔢"), QStringLiteral("meals.manualEntry"), QStringLiteral("meals.manualEntrySubtitle")};
    manual.isManualEntry = true;
    options << manual;
    return options;
}

QPair<QString, QString> RecordedMealsState::sectionLabel(const QString &mealType, bool ramadan)
{
    if (mealType == QLatin1String("breakfast"))
        return ramadan ? qMakePair(QStringLiteral("meals.iftar"), QStringLiteral("🌙"))
                       : qMakePair(QStringLiteral("meals.breakfastLabel"), QStringLiteral("☀️"));
    if (mealType == QLatin1String("lunch"))
        return {ramadan ? QStringLiteral("meals.suhoor") : QStringLiteral("meals.lunchLabel"), QStringLiteral("🍽️")};
    if (mealType == QLatin1String("dinner")) return {QStringLiteral("meals.dinnerLabel"), QStringLiteral("🍱")};
    return {QStringLiteral("meals.snacksLabel"), QStringLiteral("🍪")};
}

RecordedMealsState::RecordedMealsState(QObject *parent)
    : QObject(parent), m_meals(Registry::find<MealsController>()), m_settings(Registry::find<SettingsController>())
{
    if (m_meals) {
        connect(m_meals, &MealsController::mealsChanged, this, &RecordedMealsState::recompute);
        connect(m_meals, &MealsController::selectedDateChanged, this, &RecordedMealsState::recompute);
    }
    if (m_settings) connect(m_settings, &SettingsController::settingsChanged, this, &RecordedMealsState::recompute);
    recompute();
}

void RecordedMealsState::recompute()
{
    QVariantList sections;
    const QString day = m_meals ? m_meals->selectedDate() : QString();
    const bool ramadan = m_settings && m_settings->isRamadanDay(day);
    for (const QString &type : MealsController::mealTypes()) {
        const auto [labelKey, emoji] = sectionLabel(type, ramadan);
        QVariantMap s;
        s.insert(QStringLiteral("mealType"), type);
        s.insert(QStringLiteral("labelKey"), labelKey);
        s.insert(QStringLiteral("emoji"), emoji);
        const auto whole = [](double v) { return qint64(numfmt::roundHalfAwayFromZero(v)); };
        s.insert(QStringLiteral("calories"), whole(m_meals ? m_meals->getTotalCalories(type, day) : 0));
        s.insert(QStringLiteral("protein"), whole(m_meals ? m_meals->getTotalProtein(type, day) : 0));
        s.insert(QStringLiteral("carbs"), whole(m_meals ? m_meals->getTotalCarbs(type, day) : 0));
        s.insert(QStringLiteral("fat"), whole(m_meals ? m_meals->getTotalFat(type, day) : 0));
        s.insert(QStringLiteral("meals"), m_meals ? m_meals->mealsByDateAndType(day, type) : QVariantList());
        sections.append(s);
    }
    m_sections = sections;
    emit sectionsChanged();
}

void RecordedMealsState::showAddMealOptions(const QString &mealType)
{
    if (mealType == QLatin1String("breakfast")) print(QStringLiteral("clickedAddBreakfast"));
    if (m_meals) m_meals->updateCurrentPage(0);
    print(QStringLiteral("showAddMealOptions: ") + mealType);
    emit addMealOptionsRequested(mealType);
}

QVariantList RecordedMealsState::foodInputOptionsForView() const
{
    const bool showSearch = m_settings && m_settings->getSetting<bool>(QStringLiteral("showSearch")).value_or(false);
    const bool isBeta = m_settings && m_settings->getSetting<bool>(QStringLiteral("isBeta")).value_or(false);
    QVariantList out;
    for (const Option &o : foodInputOptions(showSearch, isBeta))
        out.append(QVariantMap{{QStringLiteral("emoji"), o.emoji},
                               {QStringLiteral("titleKey"), o.titleKey},
                               {QStringLiteral("subtitleKey"), o.subtitleKey},
                               {QStringLiteral("betaBadge"), o.betaBadge}});
    return out;
}

void RecordedMealsState::chooseFoodInput(int index, const QString &mealType)
{
    const bool showSearch = m_settings && m_settings->getSetting<bool>(QStringLiteral("showSearch")).value_or(false);
    const QList<Option> options = foodInputOptions(showSearch, false);
    if (index < 0 || index >= options.size()) return;
    const Option &o = options.at(index);
    auto *handler = Registry::find<MealInputHandler>();
    if (!handler) return;
    // The section knows its meal type, so no meal-type question is asked.
    handler->showMealTypeDialog(o.isCamera, o.isBarcode, o.isManualEntry, o.isSearch, mealType);
}
