/*
 * Drives the meal suggestions screen: today's calorie and macro figures, a carousel of recipes
 * that fit what is left, per-meal carousels and a grid of tag collections. The setters attach the
 * user, meals, recipes, feedback and language controllers and connect their signals.
 * refreshFigures recomputes the goals and today's eaten totals and then always calls
 * refreshRecipes, which rebuilds the fits carousel, the slot rows and one card model per slot. The
 * collections grid is built only when half 1 is selected. Every recipe put on a card is remembered
 * in m_shown by id, so openRecipe can push the full recipe.
 */
#include "screens/suggestions/MealSuggestionScreenState.h"
#include "screens/suggestions/CollectionsRecipeScreenState.h"

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "services/RecipeFit.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/Repoint.h"

#include "backend/MealFigures.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The eaten figure as shown over the goal, within 0..1; empty when the goal is not above 0.
double progressOf(double eaten, double goal) { return goal > 0 ? clamp01(double(mealfigures::whole(eaten)) / goal) : 0.0; }

// What is left as home shows it, never below 0.
int leftOf(double goal, double eaten) { return int(std::max<qint64>(0, mealfigures::left(goal, eaten))); }

// The returned pointers point into `recipes` and stay valid only while that list lives unchanged.
QList<const RecipeModel *> pointersTo(const QList<RecipeModel> &recipes)
{
    QList<const RecipeModel *> out;
    out.reserve(recipes.size());
    for (const RecipeModel &r : recipes) out.append(&r);
    return out;
}

bool isEnglish() { return AppTranslations::languageCode() == QLatin1String("en"); }

// The empty list bound wherever a controller or category list is absent. Being a namespace-scope
// object, it outlives every reference taken to it.
const QList<RecipeModel> kNone;

} // namespace

MealSuggestionScreenState::MealSuggestionScreenState(QObject *parent)
    : QObject(parent), m_fitsCards(new KeyedMapModel(this)), m_slotCards(new KeyedMapModel(this)),
      m_collections(new KeyedMapModel(this))
{
    refreshFigures();
}

void MealSuggestionScreenState::setUser(UserController *user)
{
    // When repoint returns false, nothing is connected or refreshed.
    if (!repoint(m_user, user, this)) return;
    if (user) {
        // The profile feeds both the goals and the saved count (savedRecipes), so both are
        // refreshed on each profile change.
        connect(user, &UserController::profileChanged, this, &MealSuggestionScreenState::refreshFigures);
        connect(user, &UserController::profileChanged, this, &MealSuggestionScreenState::savedCountChanged);
    }
    refreshFigures();
    emit savedCountChanged();
}

void MealSuggestionScreenState::setMeals(MealsController *meals)
{
    if (!repoint(m_meals, meals, this)) return;
    if (meals) connect(meals, &MealsController::mealsChanged, this, &MealSuggestionScreenState::refreshFigures);
    refreshFigures();
}

void MealSuggestionScreenState::setRecipes(RecipesController *recipes)
{
    if (!repoint(m_recipes, recipes, this)) return;
    if (recipes) {
        // A catalogue change only needs the cards rebuilt, not the figures. User recipe changes
        // only affect savedCount.
        connect(recipes, &RecipesController::catalogueChanged, this, &MealSuggestionScreenState::refreshRecipes);
        connect(recipes, &RecipesController::userRecipesChanged, this, &MealSuggestionScreenState::savedCountChanged);
    }
    refreshRecipes();
    emit savedCountChanged();
}

void MealSuggestionScreenState::setFeedback(NutriFeedbackController *feedback)
{
    if (!repoint(m_feedback, feedback, this)) return;
    if (feedback)
        connect(feedback, &NutriFeedbackController::stateChanged, this, &MealSuggestionScreenState::feedbackChanged);
    // Emitted even when feedback is null, so the bindings fall back to false through
    // feedbackChecked and feedbackSubmitted.
    emit feedbackChanged();
}

void MealSuggestionScreenState::setLanguage(LanguageController *language)
{
    // Card names are in the interface language.
    if (!repoint(m_language, language, this)) return;
    if (language) connect(language, &LanguageController::localeChanged, this, &MealSuggestionScreenState::refreshRecipes);
}

MealSuggestionScreenState::Goals MealSuggestionScreenState::goalsOf(const UserController *user)
{
    // Without a user or a loaded profile, every goal keeps its default value.
    Goals g;
    if (user && user->userModel()) {
        const UserModel &m = *user->userModel();
        g.calories = m.dailyCalories;
        g.protein = m.dailyProtein;
        g.carbs = m.dailyCarbs;
        g.fat = m.dailyFat;
    }
    return g;
}

MealSuggestionScreenState::FitsNow MealSuggestionScreenState::_fitsNow(const QList<RecipeModel> &catalogue,
                                                                      const Goals &goals, const Eaten &eaten)
{
    FitsNow fits;
    // An empty catalogue returns a default-constructed FitsNow with no recipes.
    if (catalogue.isEmpty()) return fits;
    // The figures said here are the header's: the goal less the eaten figure as shown.
    const qint64 shownLeft = mealfigures::left(goals.calories, eaten.calories);
    // When the shown left is zero or below, the goal counts as reached. over is set only when it
    // is strictly negative, and kcal then carries the overshoot: a shown left of -120 gives over =
    // true and kcal = 120.
    if (shownLeft <= 0) {
        fits.kind = FitsKind::GoalReached;
        fits.over = shownLeft < 0;
        fits.kcal = fits.over ? int(-shownLeft) : 0;
        return fits;
    }
    // The unrounded remaining drives the sizing. With a goal of 2000 and 1500 eaten: remaining is
    // 500, mealSize is 700, cap = min(1120, 525) = 525, and target = min(500, 700) = 500.
    const double remaining = std::max(goals.calories - eaten.calories, 0.0);
    const double mealSize = goals.calories * 0.35;
    fits.cap = std::min(mealSize * 1.6, remaining * 1.05);
    fits.target = std::min(remaining, mealSize);
    fits.kcal = int(shownLeft);
    QList<const RecipeModel *> candidates;
    for (const RecipeModel &r : catalogue)
        if (r.nutrition.calories <= fits.cap) candidates.append(&r);
    // The share of the protein goal still missing, within 0..1. A goal of 120 with 90 eaten gives
    // 0.25. Eating past the goal gives 0, and a goal of 0 or less also gives 0.
    fits.proteinHunger = goals.protein > 0 ? clamp01((goals.protein - eaten.protein) / goals.protein) : 0.0;
    fits.recipes = RecipeFit::sortByFit(candidates, fits.target, remaining, fits.proteinHunger).mid(0, kCarouselSize);
    // An empty list here means calories are left but no recipe fits under the cap.
    fits.kind = fits.recipes.isEmpty() ? FitsKind::AlmostThere : FitsKind::Carousel;
    return fits;
}

QList<MealSuggestionScreenState::Slot> MealSuggestionScreenState::_slots(const Catalogue &catalogue,
                                                                        double calorieGoal)
{
    // A null category pointer maps to kNone, so that category's row ends up empty and is skipped
    // below.
    const auto list = [](const QList<RecipeModel> *l) -> const QList<RecipeModel> & { return l ? *l : kNone; };
    struct Row {
        const char *key;
        const char *emoji;
        QList<const RecipeModel *> recipes;
        double share;
    };
    // Snacks and desserts share the snack slot, with snacks listed first.
    QList<const RecipeModel *> snacks = pointersTo(list(catalogue.snack));
    snacks.append(pointersTo(list(catalogue.dessert)));
    // Each row's share of the daily calories sets the fit target. The four shares sum to 1, so a
    // 2000 kcal goal gives lunch a target of 700.
    const Row rows[] = {
        {"breakfast", "🌅", pointersTo(list(catalogue.breakfast)), 0.25},
        {"lunch", "☀️", pointersTo(list(catalogue.lunch)), 0.35},
        {"dinner", "🌙", pointersTo(list(catalogue.dinner)), 0.30},
        {"snack", "🍎", snacks, 0.10},
    };
    QList<Slot> out;
    for (const Row &row : rows) {
        // Rows without recipes are omitted, so the result holds between zero and four slots in
        // breakfast, lunch, dinner, snack order.
        if (row.recipes.isEmpty()) continue;
        Slot slot;
        slot.key = QString::fromLatin1(row.key);
        slot.emoji = QString::fromUtf8(row.emoji);
        slot.recipes = RecipeFit::sortByFit(row.recipes, calorieGoal * row.share).mid(0, kCarouselSize);
        out.append(slot);
    }
    return out;
}

QList<MealSuggestionScreenState::Collection> MealSuggestionScreenState::_collections(const QList<RecipeModel> &catalogue)
{
    // Each row holds the translation key, the tag matched against the recipes, and the icon.
    static const char *const table[][3] = {
        {"suggestions.collection.highProtein", "high-protein", "💪"},
        {"suggestions.collection.lowCarb", "low-carb", "📉"},
        {"suggestions.collection.breakfast", "breakfast", "☕"},
        {"suggestions.collection.lunch", "lunch", "🍽️"},
        {"suggestions.collection.dinner", "dinner", "🍲"},
        {"suggestions.collection.snack", "snack", "🥤"},
        {"suggestions.collection.dessert", "dessert", "🍰"},
        {"suggestions.collection.vegetarian", "vegetarian", "🥬"},
        {"suggestions.collection.vegan", "vegan", "🌱"},
        {"suggestions.collection.gulf", "gulf", "🕌"},
        {"suggestions.collection.levantine", "levantine", "🏙️"},
        {"suggestions.collection.airFryer", "air_fryer", "♨️"},
    };
    constexpr int kCount = int(std::size(table));
    // One pass over the catalogue: each recipe counts once per collection.
    int counts[kCount] = {};
    QString tags[kCount];
    for (int i = 0; i < kCount; ++i) tags[i] = QString::fromLatin1(table[i][1]);
    for (const RecipeModel &r : catalogue) {
        // seen keeps a recipe that lists one tag twice, such as "Vegan" and "vegan", from counting
        // twice toward that collection.
        bool seen[kCount] = {};
        for (const QString &tag : r.tags)
            for (int i = 0; i < kCount; ++i)
                if (!seen[i] && tag.compare(tags[i], Qt::CaseInsensitive) == 0) {
                    seen[i] = true;
                    ++counts[i];
                }
    }
    QList<Collection> out;
    for (int i = 0; i < kCount; ++i)
        if (counts[i] >= 1)
            out.append({QString::fromLatin1(table[i][0]), tags[i], QString::fromUtf8(table[i][2]), counts[i]});
    // Stable, so the largest collections come first and ties keep the table's order.
    std::stable_sort(out.begin(), out.end(), [](const Collection &a, const Collection &b) { return a.count > b.count; });
    return out;
}

QVariantMap MealSuggestionScreenState::cardOf(const RecipeModel &recipe, bool english)
{
    // The cover falls back to the first image. It stays empty when the recipe has neither.
    QString picture = recipe.coverImageUrlText();
    if (picture.isEmpty() && !recipe.imageUrls.isEmpty()) picture = recipe.imageUrls.constFirst();
    return {
        {QStringLiteral("key"), recipe.id},
        {QStringLiteral("id"), recipe.id},
        {QStringLiteral("name"), recipe.name(english)},
        {QStringLiteral("imageUrl"), picture},
        {QStringLiteral("rating"), recipe.rating},
        {QStringLiteral("ratingText"), QString::number(recipe.rating, 'f', 1)},
        {QStringLiteral("calories"), recipe.nutrition.calories},
        {QStringLiteral("protein"), recipe.nutrition.protein},
    };
}

void MealSuggestionScreenState::setSelectedHalf(int half)
{
    if (half == m_selectedHalf) return;
    m_selectedHalf = half;
    emit selectedHalfChanged();
    // The grid is built with the half and does not follow later changes.
    if (half == 1) buildCollections();
}

void MealSuggestionScreenState::refreshFigures()
{
    m_goals = goalsOf(m_user);
    // The totals are read for today's key as the clock gives it at the time of the call.
    const QString today = dayKey(Clock::today());
    m_eaten = Eaten();
    if (m_meals) {
        m_eaten.calories = m_meals->getTotalDailyCalories(today);
        m_eaten.protein = m_meals->getTotalDailyProtein(today);
        m_eaten.carbs = m_meals->getTotalDailyCarbs(today);
        m_eaten.fat = m_meals->getTotalDailyFat(today);
    }
    emit figuresChanged();
    // The fits carousel depends on the goals and eaten figures, so the cards are rebuilt after
    // every figure refresh.
    refreshRecipes();
}

void MealSuggestionScreenState::refreshRecipes()
{
    const bool english = isEnglish();
    // Cleared and refilled through the cards lambda, so it holds exactly the recipes on the
    // current fits and slot cards.
    m_shown.clear();
    const auto cards = [&](const QList<const RecipeModel *> &recipes) {
        QList<QVariantMap> out;
        for (const RecipeModel *r : recipes) {
            out.append(cardOf(*r, english));
            m_shown.insert(r->id, *r);
        }
        return out;
    };
    const QList<RecipeModel> &all = m_recipes ? m_recipes->allRecipes() : kNone;
    m_fits = _fitsNow(all, m_goals, m_eaten);
    m_fitsCards->setRows(cards(m_fits.recipes));
    QList<QVariantMap> slotRows;
    if (m_recipes) {
        // The Catalogue holds pointers into the controller's lists, so it is used only within this
        // call.
        const Catalogue catalogue{&all, &m_recipes->breakfastRecipes(), &m_recipes->lunchRecipes(),
                                  &m_recipes->dinnerRecipes(), &m_recipes->snackRecipes(),
                                  &m_recipes->dessertRecipes()};
        for (const Slot &slot : _slots(catalogue, m_goals.calories)) {
            // One model per slot key, created on first use with this object as its parent and
            // reused on later refreshes, so views bound to it keep the same object.
            KeyedMapModel *&model = m_slotRecipes[slot.key];
            if (!model) model = new KeyedMapModel(this);
            model->setRows(cards(slot.recipes));
            // titleKey is the slot key prefixed with "meals.", for example "meals.lunch".
            slotRows.append({{QStringLiteral("key"), slot.key},
                             {QStringLiteral("emoji"), slot.emoji},
                             {QStringLiteral("titleKey"), QStringLiteral("meals.") + slot.key}});
        }
    }
    m_slotCards->setRows(slotRows);
    emit recipesChanged();
}

void MealSuggestionScreenState::buildCollections()
{
    // m_collectionData keeps the same order as the rows, which lets openCollection map a grid
    // index back to its collection.
    m_collectionData = _collections(m_recipes ? m_recipes->allRecipes() : kNone);
    QList<QVariantMap> rows;
    for (const Collection &c : m_collectionData)
        rows.append(QVariantMap{{QStringLiteral("key"), c.tag},
                                {QStringLiteral("nameKey"), c.nameKey},
                                {QStringLiteral("tag"), c.tag},
                                {QStringLiteral("icon"), c.icon},
                                {QStringLiteral("count"), c.count}});
    m_collections->setRows(std::move(rows));
}

int MealSuggestionScreenState::remainingCalories() const { return leftOf(m_goals.calories, m_eaten.calories); }

double MealSuggestionScreenState::calorieProgress() const { return progressOf(m_eaten.calories, m_goals.calories); }

QVariantList MealSuggestionScreenState::macros() const
{
    // Builds one macro column: remaining never goes below 0, and progress stays within 0..1.
    const auto column = [](const char *labelKey, double goal, double eaten, const char *color) {
        return QVariantMap{{QStringLiteral("labelKey"), QString::fromLatin1(labelKey)},
                           {QStringLiteral("remaining"), leftOf(goal, eaten)},
                           {QStringLiteral("progress"), progressOf(eaten, goal)},
                           {QStringLiteral("color"), QString::fromLatin1(color)}};
    };
    return {column("onboarding.protein_label", m_goals.protein, m_eaten.protein, "#FF6B6B"),
            column("onboarding.carbs_label", m_goals.carbs, m_eaten.carbs, "#4ECDC4"),
            column("onboarding.fat_label", m_goals.fat, m_eaten.fat, "#FFBE0B")};
}

int MealSuggestionScreenState::savedCount() const
{
    int count = 0;
    // The count adds the profile's saved recipes to the user's own recipes. Either part is 0 when
    // its controller or profile is absent.
    if (m_user && m_user->userModel()) count += int(m_user->userModel()->savedRecipes.size());
    if (m_recipes) count += m_recipes->userRecipeCount();
    return count;
}

bool MealSuggestionScreenState::feedbackChecked() const { return m_feedback && m_feedback->isChecked(); }

bool MealSuggestionScreenState::feedbackSubmitted() const { return m_feedback && m_feedback->hasSubmitted(); }

QString MealSuggestionScreenState::fitsState() const
{
    // Each FitsKind has a case, so the empty string below is returned only for a value outside the
    // enum.
    switch (m_fits.kind) {
    case FitsKind::Hidden: return QStringLiteral("hidden");
    case FitsKind::GoalReached: return QStringLiteral("goalReached");
    case FitsKind::AlmostThere: return QStringLiteral("almostThere");
    case FitsKind::Carousel: return QStringLiteral("carousel");
    }
    return QString();
}

void MealSuggestionScreenState::openRecipe(const QString &recipeId)
{
    const auto it = m_shown.constFind(recipeId);
    // Ids that are not on a current card are ignored, because only m_shown holds the full recipe
    // to push.
    if (it == m_shown.cend()) return;
    Navigator::instance()->push(QStringLiteral("recipe-details"), {{QStringLiteral("recipe"), QVariant::fromValue(*it)}});
}

void MealSuggestionScreenState::openSavedRecipes()
{
    Navigator::instance()->push(QStringLiteral("saved-recipes"));
}

void MealSuggestionScreenState::openFeedback() { Navigator::instance()->push(QStringLiteral("nutri-feedback")); }

void MealSuggestionScreenState::openRecipeList()
{
    Navigator::instance()->push(QStringLiteral("recipes-list"));
}

void MealSuggestionScreenState::openCollection(int index)
{
    // Out-of-range indexes are ignored. The index follows m_collectionData, which is ordered by
    // count with the largest first.
    if (index < 0 || index >= m_collectionData.size()) return;
    const Collection &c = m_collectionData.at(index);
    CollectionData data;
    // The name and subtitle are translated here. The color is left at its default.
    data.name = AppTranslations::tr(c.nameKey);
    data.subtitle = AppTranslations::tr(QStringLiteral("suggestions.curatedCollection"));
    data.tag = c.tag;
    data.icon = c.icon;
    Navigator::instance()->push(QStringLiteral("collection-recipes"),
                                {{QStringLiteral("collection"), QVariant::fromValue(data)}});
}
