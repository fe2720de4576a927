/*
 * Backs the recipe card and the sheet that logs a chat recipe as a meal. RecipeCardState formats a
 * ChatRecipeCardData for display and folds steps after two. It saves or unsaves through
 * RecipesController and asks that controller for the saved state again whenever the user's recipes
 * change. addToMeal opens the sheet on the navigator with the recipe. The sheet steps servings by
 * halves, converts the recipe to a MealModel for the selected date and user, writes it through
 * MealsController and closes its route; both classes report outcomes with toasts.
 */
#include "screens/coach/widgets/cards/RecipeCardState.h"

#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/ChatRecipeMapper.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"

namespace {

QString text(const QString &key) { return AppTranslations::tr(key); }
QString text(const QString &key, qint64 count)
{
    return AppTranslations::tr(key, {{QStringLiteral("count"), count}});
}

// The cards' confirmations: no title, white on dark, 2 seconds.
void confirmToast(const QString &message)
{
    ToastOptions o;
    o.backgroundColor = QColor(0x21, 0x21, 0x21);
    o.colorText = Qt::white;
    o.durationMs = 2000;
    AppToast::show(QString(), message, o);
}

void errorToast(const QString &message)
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgb(AppToast::kErrorColor);
    o.colorText = Qt::white;
    AppToast::show(text(QStringLiteral("common.error")), message, o);
}

QString roundedOrDash(const std::optional<records::Num> &n, const QString &unit = {})
{
    if (!n) return QStringLiteral("—");
    // Rounds half away from zero, so 12.5 gives 13 and -12.5 gives -13; a missing value shows a
    // dash.
    return numfmt::intToString(numfmt::roundHalfAwayFromZero(n->toDouble())) + unit;
}

// Steps after the first two are folded away until expanded.
const int kFoldAt = 2;

} // namespace

RecipeCardState::RecipeCardState(QObject *parent) : QObject(parent) {}

void RecipeCardState::setRecipes(RecipesController *recipes)
{
    if (m_recipes == recipes) return;
    if (m_recipes) disconnect(m_recipes, nullptr, this, nullptr);
    m_recipes = recipes;
    // Only the saved flag depends on the controller, so only savedChanged is forwarded.
    if (m_recipes) connect(m_recipes, &RecipesController::userRecipesChanged, this, &RecipeCardState::savedChanged);
    emit savedChanged();
}

void RecipeCardState::setRecipe(const QVariant &recipe)
{
    m_recipe = recipe.value<ChatRecipeCardData>();
    emit recipeChanged();
    // A new recipe can change the saved state and the fold text, so all three signals fire.
    emit savedChanged();
    emit expandedChanged();
}

QString RecipeCardState::ingredientLine(const ChatRecipeIngredient &ing)
{
    QStringList quantity;
    if (const QString a = ing.amountLabel(); !a.isEmpty()) quantity.append(a);
    if (ing.unit) quantity.append(*ing.unit);
    // Example: amount "2" and unit "g" for Oats give "2 g · Oats"; with neither, only the name
    // remains.
    if (quantity.isEmpty()) return ing.name;
    return quantity.join(QLatin1Char(' ')) + QStringLiteral(" · ") + ing.name;
}

QVariantMap RecipeCardState::display() const
{
    QStringList meta;
    if (m_recipe.servings) meta.append(QStringLiteral("🍴 ") + text(QStringLiteral("chat.card.recipe.servings"), *m_recipe.servings));
    if (m_recipe.prepTimeMin) meta.append(QStringLiteral("⏱ ") + text(QStringLiteral("chat.card.recipe.prep_time"), *m_recipe.prepTimeMin));
    if (m_recipe.cookTimeMin) meta.append(QStringLiteral("🍳 ") + text(QStringLiteral("chat.card.recipe.cook_time"), *m_recipe.cookTimeMin));
    QStringList ingredients;
    for (const ChatRecipeIngredient &ing : m_recipe.ingredients) ingredients.append(ingredientLine(ing));
    const QString g = text(QStringLiteral("common.gramUnit"));
    return {
        {QStringLiteral("title"), m_recipe.title},
        {QStringLiteral("emoji"), m_recipe.emoji.value_or(QString())},
        {QStringLiteral("rtl"), m_recipe.isRtl()},
        {QStringLiteral("meta"), meta},
        {QStringLiteral("calories"), roundedOrDash(m_recipe.macros.calories)},
        {QStringLiteral("protein"), roundedOrDash(m_recipe.macros.protein, g)},
        {QStringLiteral("carbs"), roundedOrDash(m_recipe.macros.carbs, g)},
        {QStringLiteral("fat"), roundedOrDash(m_recipe.macros.fat, g)},
        {QStringLiteral("ingredients"), ingredients},
        {QStringLiteral("stepCount"), int(m_recipe.steps.size())},
    };
}

// Recomputed from the controller on every read rather than stored; false while no controller is
// set.
bool RecipeCardState::saved() const { return m_recipes && m_recipes->isChatRecipeSaved(m_recipe); }

QStringList RecipeCardState::shownSteps() const
{
    // Two or fewer steps are always shown whole, whatever the fold state.
    if (m_expanded || m_recipe.steps.size() <= kFoldAt) return m_recipe.steps;
    return m_recipe.steps.mid(0, kFoldAt);
}

QString RecipeCardState::foldText() const
{
    if (m_recipe.steps.size() <= kFoldAt) return {};
    if (m_expanded) return text(QStringLiteral("chat.card.recipe.show_less"));
    // Example: five steps, folded, give a count of 3.
    return text(QStringLiteral("chat.card.recipe.show_more_steps"), m_recipe.steps.size() - kFoldAt);
}

void RecipeCardState::toggleFold()
{
    m_expanded = !m_expanded;
    emit expandedChanged();
}

void RecipeCardState::toggleSave() { _toggleSave(); }

QCoro::Task<void> RecipeCardState::_toggleSave()
{
    QPointer<RecipesController> store = m_recipes;
    if (!store) co_return;
    // The recipe and the direction are taken at tap time, before any await, so the write uses that
    // content.
    const ChatRecipeCardData recipe = m_recipe;
    const bool wasSaved = saved();
    try {
        if (wasSaved) {
            auto write = store->unsaveChatRecipe(recipe);
            co_await write;
        } else {
            // An empty thread id is passed as no thread.
            const std::optional<QString> thread =
                m_threadId.isEmpty() ? std::nullopt : std::optional<QString>(m_threadId);
            auto write = store->saveChatRecipe(recipe, thread);
            co_await write;
            // Only a save shows a confirmation; an unsave is silent unless it fails.
            confirmToast(text(QStringLiteral("chat.card.recipe.saved_toast")));
        }
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("Error saving chat recipe: ") + errorText(e);
        errorToast(text(QStringLiteral("chat.card.recipe.save_error")));
    }
}

void RecipeCardState::addToMeal() { AddRecipeToMealSheetState::show(m_recipe); }

AddRecipeToMealSheetState::AddRecipeToMealSheetState(QObject *parent)
    : QObject(parent)
{
}

void AddRecipeToMealSheetState::show(const ChatRecipeCardData &recipe)
{
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/coach/widgets/cards/AddRecipeToMealSheet.qml"),
                                     {{QStringLiteral("recipe"), QVariant::fromValue(recipe)}});
}

void AddRecipeToMealSheetState::setRecipe(const QVariant &recipe)
{
    m_recipe = recipe.value<ChatRecipeCardData>();
    emit recipeChanged();
}

QString AddRecipeToMealSheetState::servingsText() const
{
    // Whole values show without decimals: 2.0 gives "2" and 1.5 gives "1.5".
    if (m_servings == qint64(m_servings)) return QString::number(qint64(m_servings));
    return QString::number(m_servings, 'f', 1);
}

void AddRecipeToMealSheetState::changeServings(int halfSteps)
{
    const double next = m_servings + 0.5 * halfSteps;
    // Half a serving is the floor: from 0.5 a step of -1 would give 0 and is refused.
    if (next < 0.5) return;
    m_servings = next;
    emit servingsChanged();
}

void AddRecipeToMealSheetState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

void AddRecipeToMealSheetState::logMeal(const QString &mealType)
{
    // A tap while a write is in flight is ignored.
    if (m_busy) return;
    _logMeal(mealType);
}

QCoro::Task<void> AddRecipeToMealSheetState::_logMeal(QString mealType)
{
    QPointer<AddRecipeToMealSheetState> self(this);
    setBusy(true);
    const int routeId = m_routeId;
    try {
        // A missing profile or meal controller throws into the catch below, so it ends as an error
        // toast with busy cleared.
        if (!m_user || !m_user->userModel()) throw std::runtime_error("No profile loaded");
        if (!m_meals) throw std::runtime_error("The meal log is not available");
        const MealModel meal =
            chatRecipeToMeal(m_recipe, m_meals->selectedDate(), mealType, text(QStringLiteral("chat.card.recipe.meal_note")),
                             text(QStringLiteral("chat.card.recipe.serving_unit")), m_user->userModel()->userId, m_servings);
        QPointer<MealsController> meals = m_meals;
        auto write = meals->addMeal(meal);
        co_await write;
        // On success busy stays true; the sheet is closed instead, but only when a route id was
        // set.
        if (self && routeId >= 0) Navigator::instance()->close(routeId);
        confirmToast(text(QStringLiteral("chat.card.recipe.added_toast")));
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("Error adding chat recipe to meals: ") + errorText(e);
        // busy is cleared only on failure, and only while the sheet object still exists.
        if (self) self->setBusy(false);
        errorToast(text(QStringLiteral("chat.card.recipe.add_error")));
    }
}
