/*
 * Sets up recipe screens for screenshots by polling with QTimer until the data and pages they need
 * exist. openDetails retries until the recipe is in the catalogue, then pushes its page and opens
 * the chosen dialog or scroll. openList pushes a list route, and applySetup waits for the
 * catalogue and for a list, collection or saved page, found in the visual tree of the Quick
 * windows, before applying the filters or the remove dialog.
 */
#include "RecipesPreview.h"

#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "screens/suggestions/CollectionsRecipeScreenState.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "screens/suggestions/RecipesListScreenState.h"
#include "screens/suggestions/SavedRecipesScreenState.h"
#include "utils/DayKey.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

void RecipesPreview::sendFeedback()
{
    // The QPointer reads null when the controller is unset or deleted, and then nothing is sent.
    if (NutriFeedbackController *feedback = m_feedback)
        feedback->submit({QStringLiteral("recipes")}, QStringLiteral("More Gulf dishes"));
}

void RecipesPreview::openDetails(const QString &recipeId, const QString &mode)
{
    if (tryOpen(recipeId, mode)) return;
    // Retries every 100 ms with no limit until tryOpen finds the recipe; since this is the timer's
    // context, the retries stop if this object is destroyed.
    QTimer::singleShot(100, this, [this, recipeId, mode] { openDetails(recipeId, mode); });
}

namespace {
// A depth-first search over visual children (childItems, not QObject children) for the first item
// with that objectName.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name)) return found;
    return nullptr;
}
} // namespace

void RecipesPreview::scrollToEnd(int attempt)
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        auto *window = qobject_cast<QQuickWindow *>(w);
        QQuickItem *scroll = window ? findItem(window->contentItem(), QStringLiteral("recipeDetailsScroll")) : nullptr;
        if (!scroll) continue;
        // How far the view can scroll: for example, a contentHeight of 1800 and a height of 800
        // give a contentY of 1000.
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        // With attempts 100 ms apart, a position is set no sooner than about 500 ms after the
        // first call, in the first window whose scroll qualifies.
        if (end > 0 && attempt >= 5) { // once the page has laid out
            scroll->setProperty("contentY", end);
            return;
        }
    }
    // Gives up after attempt 30, about three seconds, and leaves the page unscrolled.
    if (attempt < 30) QTimer::singleShot(100, this, [this, attempt] { scrollToEnd(attempt + 1); });
}

bool RecipesPreview::tryOpen(const QString &recipeId, const QString &mode)
{
    RecipesController *store = m_recipes;
    if (!store) return false;
    // A linear scan by id; with no match, tryOpen returns false and openDetails tries again later.
    for (const RecipeModel &recipe : store->allRecipes()) {
        if (recipe.id != recipeId) continue;
        Navigator *nav = Navigator::instance();
        nav->push(QStringLiteral("recipe-details"), {{QStringLiteral("recipe"), QVariant::fromValue(recipe)}});
        const QString dialogs = QStringLiteral("qrc:/Nalvo/screens/suggestions/");
        if (mode == QLatin1String("servings")) {
            nav->showDialog(dialogs + QStringLiteral("RecipeServingsDialog.qml"),
                            {{QStringLiteral("recipeServings"), recipe.servings}, {QStringLiteral("servings"), 2}});
        } else if (mode == QLatin1String("date")) {
            const QDate today = Clock::today();
            nav->showDialog(dialogs + QStringLiteral("RecipeDateDialog.qml"),
                            {{QStringLiteral("days"), RecipeDetailsScreenState::dateStripCells(today)},
                             {QStringLiteral("selected"), dayKey(today.addDays(-2))}});
        } else if (mode == QLatin1String("mealType")) {
            nav->showDialog(dialogs + QStringLiteral("RecipeMealTypeDialog.qml"));
        } else if (mode == QLatin1String("end")) {
            scrollToEnd(0);
        } else if (mode == QLatin1String("fullscreen")) {
            nav->showDialog(dialogs + QStringLiteral("RecipeImageViewer.qml"),
                            {{QStringLiteral("imageUrl"), recipe.coverImageUrlText()}});
        }
        // Returns true once the page is pushed, whatever the mode; an empty or unknown mode leaves
        // just the page.
        return true;
    }
    return false;
}

namespace {
// Pages hang in the visual tree, not always under their item's QObject.
template <class T> T *findState(QQuickItem *item)
{
    if (!item) return nullptr;
    // A direct QObject child of this item is checked before the search descends into its visual
    // children.
    if (T *found = item->findChild<T *>(QString(), Qt::FindDirectChildrenOnly)) return found;
    for (QQuickItem *child : item->childItems())
        if (T *found = findState<T>(child)) return found;
    return nullptr;
}
template <class T> T *findState()
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *window = qobject_cast<QQuickWindow *>(w))
            if (T *found = findState<T>(window->contentItem())) return found;
    return nullptr;
}
} // namespace

void RecipesPreview::openList(const QString &route, const QVariantMap &props, const QVariantMap &setup)
{
    Navigator::instance()->push(route, props);
    applySetup(setup, 0);
}

void RecipesPreview::applySetup(const QVariantMap &setup, int attempt)
{
    // Soon after the page and the catalogue are there, well before the view settles.
    RecipesController *store = m_recipes;
    auto *list = findState<RecipesListScreenState>();
    auto *collection = findState<CollectionsRecipeScreenState>();
    auto *saved = findState<SavedRecipesScreenState>();
    // Ready needs a loaded catalogue and one of the three pages; for a removal on the saved page,
    // it also waits until its own recipes have rows.
    const bool ready = store && store->catalogueSize() > 0 && (list || collection || saved)
                       && (!saved || !setup.value(QStringLiteral("remove")).toBool() || saved->ownRecipes()->count());
    if (!ready) {
        // Up to 200 retries 20 ms apart, about four seconds; after that the setup is dropped
        // silently.
        if (attempt < 200) QTimer::singleShot(20, this, [this, setup, attempt] { applySetup(setup, attempt + 1); });
        return;
    }
    if (list) {
        for (const QString &tag : setup.value(QStringLiteral("tags")).toStringList()) list->toggleTag(tag);
        list->setQuery(setup.value(QStringLiteral("query")).toString());
        // Missing keys fall back to no tags, an empty query and sort option 0.
        list->setSortOption(setup.value(QStringLiteral("sort")).toInt());
    }
    if (collection) collection->setSortOption(setup.value(QStringLiteral("sort")).toInt());
    if (saved && setup.value(QStringLiteral("remove")).toBool()) {
        // The first row of the own recipes is used when there is one, otherwise the first row of
        // the saved recipes.
        KeyedMapModel *cards = saved->ownRecipes()->count() ? saved->ownRecipes() : saved->savedRecipes();
        if (cards->count()) {
            const QVariantMap row = cards->rows().constFirst();
            saved->askRemove(row.value(QStringLiteral("id")).toString(), row.value(QStringLiteral("is_ai")).toBool(),
                             row.value(QStringLiteral("name")).toString());
        }
    }
}
