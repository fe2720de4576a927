/*
 * Backs a recipe details page by holding one recipe and a chosen servings count, turning the
 * recipe into display maps in the interface language, and running the save toggle and the
 * add-to-meals flow. setRecipe stores the recipe and emits recipeChanged, servingsChanged and
 * savedChanged. The user, recipes and language setters connect to their controllers so that the
 * saved state and the display are re-read when those change. Saving goes to the recipes store for
 * "coach_ai" recipes and to the user profile otherwise. Adding runs three dialogs in turn
 * (servings, date, meal type) and then writes one meal, with m_adding refusing a second write
 * while one is running.
 */
#include "screens/suggestions/RecipeDetailsScreenState.h"

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/Repoint.h"
#include "services/AppToast.h"

#include <QHash>
#include <cmath>

namespace {

// Base path of the page's dialog QML files; each dialog's file name is appended to it.
const QString kDialogs = QStringLiteral("qrc:/Nalvo/screens/suggestions/");

// Recipe names, descriptions, ingredients and steps are chosen by this, so any language code but
// "en" gets the non-English fields.
bool isEnglish() { return AppTranslations::languageCode() == QLatin1String("en"); }

QString text(const QString &key) { return AppTranslations::tr(key); }

// Every toast of the page: at the bottom for 2 seconds.
void toast(const QString &title, const QString &message, QRgb color, const QString &icon = {})
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgb(color);
    o.colorText = Qt::white;
    o.bottom = true;
    o.durationMs = 2000;
    o.margin = QMargins(16, 16, 16, 16);
    o.borderRadius = 12;
    o.icon = icon;
    AppToast::show(title, message, o);
}

constexpr QRgb kGreen = AppToast::kSuccessColor;
constexpr QRgb kOrange = 0xFF9800;
constexpr QRgb kRed = AppToast::kErrorColor;

void errorToast(const QString &message) { toast(text(QStringLiteral("common.error")), message, kRed); }

// Maps tag spellings to translation keys. The table is a function-local static, built once on the
// first call and shared by translateTag and tagKey.
const QHash<QString, QString> &tagKeys()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("air_fryer"), QStringLiteral("tags.airFryer")},
        {QStringLiteral("american"), QStringLiteral("tags.american")},
        {QStringLiteral("asian"), QStringLiteral("tags.asian")},
        {QStringLiteral("breakfast"), QStringLiteral("tags.breakfast")},
        {QStringLiteral("dairy-free"), QStringLiteral("tags.dairyFree")},
        {QStringLiteral("dessert"), QStringLiteral("tags.dessert")},
        {QStringLiteral("dinner"), QStringLiteral("tags.dinner")},
        {QStringLiteral("drink"), QStringLiteral("tags.drink")},
        {QStringLiteral("global"), QStringLiteral("tags.global")},
        {QStringLiteral("gulf"), QStringLiteral("tags.gulf")},
        {QStringLiteral("high-protein"), QStringLiteral("tags.highProtein")},
        {QStringLiteral("indian"), QStringLiteral("tags.indian")},
        {QStringLiteral("levantine"), QStringLiteral("tags.levantine")},
        {QStringLiteral("low-calorie"), QStringLiteral("tags.lowCalorie")},
        {QStringLiteral("low-carb"), QStringLiteral("tags.lowCarb")},
        {QStringLiteral("lunch"), QStringLiteral("tags.lunch")},
        {QStringLiteral("mediterranean"), QStringLiteral("tags.mediterranean")},
        {QStringLiteral("snack"), QStringLiteral("tags.snack")},
        {QStringLiteral("vegan"), QStringLiteral("tags.vegan")},
        {QStringLiteral("vegetarian"), QStringLiteral("tags.vegetarian")},
    };
    return table;
}

// Takes Qt's dayOfWeek numbering (1 = Monday … 7 = Sunday). Any value outside 1..7, such as 0 from
// an invalid date, falls back to the Sunday key.
QString weekdayKey(int isoDay)
{
    static const char *const keys[] = {"days.monday", "days.tuesday", "days.wednesday", "days.thursday",
                                       "days.friday", "days.saturday", "days.sunday"};
    return QString::fromLatin1(isoDay >= 1 && isoDay <= 7 ? keys[isoDay - 1] : "days.sunday");
}

} // namespace

RecipeDetailsScreenState::RecipeDetailsScreenState(QObject *parent) : QObject(parent) {}

void RecipeDetailsScreenState::setUser(UserController *user)
{
    // When repoint returns false, the setter stops before connecting or emitting.
    if (!repoint(m_user, user, this)) return;
    // A profile change re-signals savedChanged, because isSaved reads the profile for recipes that
    // are not the user's own.
    if (user) connect(user, &UserController::profileChanged, this, &RecipeDetailsScreenState::savedChanged);
    emit savedChanged();
}

void RecipeDetailsScreenState::setRecipes(RecipesController *recipes)
{
    if (!repoint(m_recipes, recipes, this)) return;
    // The user's own ("coach_ai") recipes take their saved state from this store, so its changes
    // re-signal savedChanged.
    if (recipes) connect(recipes, &RecipesController::userRecipesChanged, this, &RecipeDetailsScreenState::savedChanged);
    emit savedChanged();
}

void RecipeDetailsScreenState::setLanguage(LanguageController *language)
{
    // The page is drawn in the interface language.
    if (!repoint(m_language, language, this)) return;
    // Re-emitting recipeChanged makes QML read display() again, which picks its texts by the
    // language at call time.
    if (language) connect(language, &LanguageController::localeChanged, this, &RecipeDetailsScreenState::recipeChanged);
}

// Four spellings are tried in order: as given, lowercased, lowercased with "-" turned to "_", and
// lowercased with "_" turned to "-". For example, "Dairy_Free" misses three times and then hits
// "dairy-free". The copies keep `lower` intact for the last spelling, and a tag with no match is
// returned unchanged.
QString RecipeDetailsScreenState::translateTag(const QString &tag)
{
    const QString lower = tag.toLower();
    for (const QString &candidate : {tag, lower, QString(lower).replace(QLatin1Char('-'), QLatin1Char('_')),
                                     QString(lower).replace(QLatin1Char('_'), QLatin1Char('-'))}) {
        const auto it = tagKeys().constFind(candidate);
        if (it != tagKeys().cend()) return text(*it);
    }
    return tag;
}

// An exact lookup without the spelling variants; a miss gives an empty string.
QString RecipeDetailsScreenState::tagKey(const QString &tag) { return tagKeys().value(tag); }

// Builds "amount unit · name". The name is dropped when the quantity text already contains it. For
// example, "2", "cups", "flour" gives "2 cups · flour", and all fields empty give an empty string.
QString RecipeDetailsScreenState::_ingredientLabel(const RecipeIngredient &ingredient)
{
    const QString name = ingredient.name.trimmed();
    const QString amount = ingredient.amount.trimmed();
    const QString unit = ingredient.unit.trimmed();
    QStringList quantity;
    if (!amount.isEmpty()) quantity.append(amount);
    if (!unit.isEmpty()) quantity.append(unit);
    const QString quantityText = quantity.join(QLatin1Char(' '));
    QStringList parts;
    if (!quantityText.isEmpty()) parts.append(quantityText);
    if (!name.isEmpty() && !quantityText.contains(name)) parts.append(name);
    return parts.join(QStringLiteral(" · "));
}

RecipeDetailsScreenState::Nutrition RecipeDetailsScreenState::_getAdjustedNutrition(const RecipeNutrition &n,
                                                                                   int servings)
{
    // Each nutrient is multiplied by the servings count; for example, 250 calories at 3 servings
    // gives 750.
    const auto times = [servings](int v) { return int(std::round(double(v) * servings)); };
    return {times(n.calories), times(n.protein), times(n.carbs), times(n.fat)};
}

QList<QDate> RecipeDetailsScreenState::dateStrip(const QDate &today)
{
    QList<QDate> days;
    // Both ends are included, so the strip holds kDaysBack + kDaysAhead + 1 dates, oldest first.
    for (int i = -kDaysBack; i <= kDaysAhead; ++i) days.append(today.addDays(i));
    return days;
}

QVariantList RecipeDetailsScreenState::dateStripCells(const QDate &today)
{
    QVariantList cells;
    // Today is labelled with "common.today" instead of its weekday name. Each cell's key is the
    // dayKey of its date.
    for (const QDate &day : dateStrip(today))
        cells.append(QVariantMap{{QStringLiteral("key"), dayKey(day)},
                                 {QStringLiteral("weekday"), day == today ? text(QStringLiteral("common.today"))
                                                                          : text(weekdayKey(day.dayOfWeek()))},
                                 {QStringLiteral("day"), day.day()},
                                 {QStringLiteral("isToday"), day == today}});
    return cells;
}

bool RecipeDetailsScreenState::_isUserRecipe(const RecipeModel &recipe)
{
    // Only this source value marks a recipe as the user's own. That choice decides which
    // controller isSaved and _toggleSave use.
    return recipe.source == QStringLiteral("coach_ai");
}

MealModel RecipeDetailsScreenState::mealFor(const RecipeModel &recipe, const QString &userId, const QString &dayKey,
                                            const QString &mealType, int servings, bool english)
{
    MealModel meal = MealModel::create();
    meal.userId = userId;
    meal.date = dayKey;
    meal.imageUrl = recipe.coverImageUrl;
    meal.name = recipe.name(english);
    // Nutrition is copied from the recipe as it stands; the servings count goes only into
    // quantity.
    meal.calories = records::Num::integer(recipe.nutrition.calories);
    meal.protein = records::Num::integer(recipe.nutrition.protein);
    meal.carbs = records::Num::integer(recipe.nutrition.carbs);
    meal.fat = records::Num::integer(recipe.nutrition.fat);
    meal.mealType = mealType;
    meal.source = QStringLiteral("recipe");
    // A recipe without an emoji gets the plate emoji.
    meal.emoji = recipe.emoji.isEmpty() ? QStringLiteral("🍽️") : recipe.emoji;
    meal.quantity = records::Num::real(servings);
    meal.notes = text(QStringLiteral("suggestions.fromNelvoRecipes"));
    meal.healthScore = records::Num::integer(0);
    meal.status = QStringLiteral("completed");
    return meal;
}

void RecipeDetailsScreenState::setRecipe(const QVariant &recipe)
{
    // If the variant holds no RecipeModel, this gives a default model with an empty id. That model
    // reads as not saved, and toggling it shows the cannot-save error.
    m_recipe = recipe.value<RecipeModel>();
    emit recipeChanged();
    // Emitted so adjusted() is re-read; its result depends on the recipe as well as on m_servings.
    emit servingsChanged(); // the adjusted values follow the recipe too
    emit savedChanged();
}

// Built fresh on each read, with the language taken at call time, so a locale change followed by
// recipeChanged redraws the page in the new language.
QVariantMap RecipeDetailsScreenState::display() const
{
    const bool english = isEnglish();
    const Translate translate = [](const QString &key) { return text(key); };
    QStringList tags;
    for (const QString &tag : m_recipe.tags) tags.append(translateTag(tag));
    QStringList ingredients;
    for (const RecipeIngredient &ing : m_recipe.ingredients(english)) ingredients.append(_ingredientLabel(ing));
    QVariantList steps;
    for (const RecipeInstruction &step : m_recipe.instructions(english))
        steps.append(QVariantMap{{QStringLiteral("step"), step.stepNumber},
                                 {QStringLiteral("title"), step.title(translate)},
                                 {QStringLiteral("description"), step.text},
                                 {QStringLiteral("time"), step.time(translate)}});
    QVariantList substitutions;
    for (const RecipeSubstitution &s : m_recipe.substitutions)
        substitutions.append(QVariantMap{{QStringLiteral("original"), s.original},
                                         {QStringLiteral("alternative"), s.alternative}});
    return {
        {QStringLiteral("name"), m_recipe.name(english)},
        {QStringLiteral("emoji"), m_recipe.emoji},
        {QStringLiteral("description"), m_recipe.description(english)},
        {QStringLiteral("prepTime"), m_recipe.prepTime(translate)},
        {QStringLiteral("cookTime"), m_recipe.cookTime(translate)},
        {QStringLiteral("difficulty"), m_recipe.difficulty(translate)},
        {QStringLiteral("servings"), m_recipe.servings},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("ingredients"), ingredients},
        {QStringLiteral("instructions"), steps},
        {QStringLiteral("tips"), m_recipe.tips},
        {QStringLiteral("nutritionBenefits"), m_recipe.nutritionBenefits},
        {QStringLiteral("showTipsCard"), !m_recipe.tips.isEmpty() || !m_recipe.nutritionBenefits.isEmpty()},
        {QStringLiteral("substitutions"), substitutions},
        {QStringLiteral("cover_image_url"), m_recipe.coverImageUrlText()},
    };
}

QVariantMap RecipeDetailsScreenState::adjusted() const
{
    // Uses the current m_servings; servingsChanged is the signal that tells QML to re-read this.
    const Nutrition n = _getAdjustedNutrition(m_recipe.nutrition, m_servings);
    return {{QStringLiteral("calories"), n.calories},
            {QStringLiteral("protein"), n.protein},
            {QStringLiteral("carbs"), n.carbs},
            {QStringLiteral("fat"), n.fat}};
}

bool RecipeDetailsScreenState::isSaved() const
{
    // A recipe without an id, or one whose controller is not set, counts as not saved.
    if (m_recipe.id.isEmpty()) return false;
    if (_isUserRecipe(m_recipe)) return m_recipes && m_recipes->isUserRecipeSaved(m_recipe.id);
    return m_user && m_user->isRecipeSaved(m_recipe.id);
}

void RecipeDetailsScreenState::setServings(int servings)
{
    // The count never drops below 1. For example, changeServings(-1) at 1 stays at 1 and emits
    // nothing.
    servings = std::max(1, servings);
    if (servings == m_servings) return;
    m_servings = servings;
    emit servingsChanged();
}

void RecipeDetailsScreenState::setAdding(bool adding)
{
    if (adding == m_adding) return;
    m_adding = adding;
    emit addingChanged();
}

void RecipeDetailsScreenState::changeServings(int delta) { setServings(m_servings + delta); }

// Starts the coroutine without waiting for it; the task runs on by itself.
void RecipeDetailsScreenState::toggleSave() { _toggleSave(); }

void RecipeDetailsScreenState::startAdd() { _startAdd(); }

void RecipeDetailsScreenState::showFullscreenImage()
{
    // With no cover image URL, no viewer is opened.
    if (m_recipe.coverImageUrlText().isEmpty()) return;
    Navigator::instance()->showDialog(kDialogs + QStringLiteral("RecipeImageViewer.qml"),
                                      {{QStringLiteral("imageUrl"), m_recipe.coverImageUrlText()}});
}

QCoro::Task<void> RecipeDetailsScreenState::_toggleSave()
{
    QPointer<RecipeDetailsScreenState> self(this);
    // The recipe is copied before any await, so a setRecipe during the write cannot change which
    // recipe is written.
    const RecipeModel recipe = m_recipe;
    if (recipe.id.isEmpty()) {
        errorToast(text(QStringLiteral("suggestions.cannotSaveRecipe")));
        co_return;
    }
    // Read before the write, because the write changes it. It then picks the success or the
    // removal toast.
    const bool wasSaved = isSaved();
    if (_isUserRecipe(recipe)) {
        QPointer<RecipesController> store = m_recipes;
        // Without a recipes controller, nothing is written and no toast is shown.
        if (!store) co_return;
        try {
            if (wasSaved) {
                auto write = store->deleteUserRecipe(recipe.id);
                co_await write;
            } else {
                auto write = store->saveUserRecipe(recipe);
                co_await write;
            }
        } catch (const std::exception &e) {
            errorToast(userErrorText(e));
            co_return;
        }
    } else {
        QPointer<UserController> user = m_user;
        if (!user) co_return;
        auto write = user->toggleRecipeSaved(recipe.id);
        // toggleRecipeSaved's awaited result is a boolean; false shows a generic error.
        if (!co_await write) {
            errorToast(text(QStringLiteral("common.error")));
            co_return;
        }
    }
    // A newly saved recipe gets the green success toast, and a removed one gets the orange removal
    // toast.
    if (!wasSaved)
        toast(text(QStringLiteral("common.success")), text(QStringLiteral("common.success")), kGreen);
    else
        toast(text(QStringLiteral("suggestions.removed")), text(QStringLiteral("suggestions.recipeRemoved")), kOrange);
}

QCoro::Task<void> RecipeDetailsScreenState::_startAdd()
{
    QPointer<RecipeDetailsScreenState> self(this);
    Navigator *nav = Navigator::instance();
    auto servingsDialog = nav->openForResult(Navigator::Dialog, kDialogs + QStringLiteral("RecipeServingsDialog.qml"),
                                             {{QStringLiteral("recipeServings"), m_recipe.servings},
                                              {QStringLiteral("servings"), m_servings}});
    // Each dialog's result is awaited before the next dialog opens. Every later step checks
    // `self`, because the page may be destroyed while a dialog is open.
    const QVariant answer = co_await servingsDialog;
    bool isNumber = false;
    const int servings = answer.toInt(&isNumber);
    // Any non-number result, such as closing the dialog, ends the flow. The number goes through
    // setServings, so it is clamped to at least 1.
    if (!self || !isNumber) co_return; // closed without Next
    self->setServings(servings);

    const QDate today = Clock::today();
    // The date dialog shows the strip around today, with today preselected.
    auto dateDialog = nav->openForResult(Navigator::Dialog, kDialogs + QStringLiteral("RecipeDateDialog.qml"),
                                         {{QStringLiteral("days"), dateStripCells(today)},
                                          {QStringLiteral("selected"), dayKey(today)}});
    const QVariant day = co_await dateDialog;
    // Only a string result, a day key, lets the flow go on.
    if (!self || day.typeId() != QMetaType::QString) co_return;

    auto typeDialog = nav->openForResult(Navigator::Dialog, kDialogs + QStringLiteral("RecipeMealTypeDialog.qml"));
    const QVariant type = co_await typeDialog;
    if (!self || type.typeId() != QMetaType::QString) co_return;
    auto add = self->_addRecipeToMeals(day.toString(), type.toString());
    co_await add;
}

QCoro::Task<void> RecipeDetailsScreenState::_addRecipeToMeals(QString dayKey, QString mealType)
{
    // A second add while one is running returns at once without a toast.
    if (m_adding) co_return;
    QPointer<RecipeDetailsScreenState> self(this);
    setAdding(true);
    try {
        // A missing profile or meal log is thrown into the same catch as a failed write: it is
        // logged, and a red toast is shown.
        if (!m_user || !m_user->userModel()) throw std::runtime_error("No profile loaded");
        if (!m_meals) throw std::runtime_error("The meal log is not available");
        // Uses m_servings as set from the servings dialog, and the recipe as it is at this moment.
        const MealModel meal = mealFor(m_recipe, m_user->userModel()->userId, dayKey, mealType, m_servings,
                                       isEnglish());
        auto write = m_meals->addMeal(meal);
        co_await write;
        toast(text(QStringLiteral("common.success")), text(QStringLiteral("common.success")), kGreen,
              QStringLiteral("✓"));
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error adding recipe to meals: ") + errorText(e);
        toast(text(QStringLiteral("common.error")), text(QStringLiteral("common.error")), kRed);
    }
    // Runs after both success and failure. It is skipped only when the page is gone by then.
    if (self) self->setAdding(false);
}
