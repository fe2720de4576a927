#include "RecipesPreview.h"

#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "utils/DayKey.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

void RecipesPreview::sendFeedback()
{
    if (auto *feedback = Registry::find<NutriFeedbackController>())
        feedback->submit({QStringLiteral("recipes")}, QStringLiteral("More Gulf dishes"));
}

void RecipesPreview::openDetails(const QString &recipeId, const QString &mode)
{
    if (tryOpen(recipeId, mode)) return;
    QTimer::singleShot(100, this, [this, recipeId, mode] { openDetails(recipeId, mode); });
}

namespace {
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
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        if (end > 0 && attempt >= 5) { // once the page has laid out
            scroll->setProperty("contentY", end);
            return;
        }
    }
    if (attempt < 30) QTimer::singleShot(100, this, [this, attempt] { scrollToEnd(attempt + 1); });
}

bool RecipesPreview::tryOpen(const QString &recipeId, const QString &mode)
{
    auto *store = Registry::find<RecipesController>();
    if (!store) return false;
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
        return true;
    }
    return false;
}
