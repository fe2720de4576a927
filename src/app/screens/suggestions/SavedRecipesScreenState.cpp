/*
 * Builds two card models from the store: the user's own recipes, flagged as AI, and the catalogue
 * recipes whose ids are among the profile's bookmarks, rebuilt whenever the store's lists, the
 * language or the profile change. Removal goes through a confirmation dialog, then either deletes
 * the own recipe or drops the bookmark; the cards themselves leave only when those changes come
 * back through the followed signals.
 */
#include "screens/suggestions/SavedRecipesScreenState.h"

#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Repoint.h"
#include "services/AppToast.h"

#include <QSet>

namespace {

QString text(const QString &key) { return AppTranslations::tr(key); }

void toast(const QString &title, const QString &message, const QColor &color)
{
    ToastOptions o;
    o.backgroundColor = color;
    o.colorText = Qt::white;
    o.bottom = true;
    o.durationMs = 2000;
    o.margin = QMargins(16, 16, 16, 16);
    o.borderRadius = 12;
    AppToast::show(title, message, o);
}

} // namespace

SavedRecipesScreenState::SavedRecipesScreenState(QObject *parent)
    : RecipeListPage(parent), m_own(new KeyedMapModel(this)), m_saved(new KeyedMapModel(this))
{
    followStore([this] { refresh(); }, true);
}

void SavedRecipesScreenState::setUser(UserController *user)
{
    if (!repoint(m_user, user, this)) return;
    // Bookmarks live in the profile, so a profile change rebuilds both lists.
    if (user) connect(user, &UserController::profileChanged, this, &SavedRecipesScreenState::refresh);
    refresh();
}

void SavedRecipesScreenState::refresh()
{
    const bool english = AppTranslations::languageCode() == QLatin1String("en");
    QList<QVariantMap> own, saved;
    if (m_recipes) {
        for (const RecipeModel &r : m_recipes->userRecipes())
            own.append(RecipeDisplay::of(r, english, RecipeDisplay::EmptyCover::StaysEmpty, true).row);
        // A set gives a constant-time check per catalogue recipe; saved cards follow catalogue
        // order, not bookmark order, and a bookmarked id missing from the catalogue shows no card.
        QSet<QString> bookmarked;
        if (m_user && m_user->userModel())
            for (const QString &id : m_user->userModel()->savedRecipes) bookmarked.insert(id);
        if (!bookmarked.isEmpty())
            for (const RecipeModel &r : m_recipes->allRecipes())
                if (bookmarked.contains(r.id))
                    saved.append(RecipeDisplay::of(r, english, RecipeDisplay::EmptyCover::StaysEmpty).row);
    }
    m_own->setRows(own);
    m_saved->setRows(saved);
}

void SavedRecipesScreenState::askRemove(const QString &recipeId, bool isAi, const QString &name)
{
    _askRemove(recipeId, isAi, name);
}

QCoro::Task<void> SavedRecipesScreenState::_askRemove(QString recipeId, bool isAi, QString name)
{
    // The page may be destroyed while the dialog is open; the guard is checked after it closes.
    QPointer<SavedRecipesScreenState> self(this);
    auto dialog = Navigator::instance()->openForResult(
        Navigator::Dialog, QStringLiteral("qrc:/Nalvo/screens/suggestions/RemoveRecipeDialog.qml"),
        {{QStringLiteral("recipeName"), name}});
    const QVariant answer = co_await dialog;
    // Anything but a true answer, including a dismissed dialog, leaves the recipe in place.
    if (!self || answer.toBool() != true) co_return;
    auto removal = self->_remove(recipeId, isAi);
    co_await removal;
}

QCoro::Task<bool> SavedRecipesScreenState::_remove(QString recipeId, bool isAi)
{
    // Taken as locals before the first suspension, so the rest of the body reads no member of this
    // object.
    QPointer<RecipesController> recipes = m_recipes;
    QPointer<UserController> user = m_user;
    bool removed = false;
    QString failure;
    if (isAi) {
        try {
            // A missing store is raised as an error so it ends in the same failure toast as a
            // failed delete.
            if (!recipes) throw std::runtime_error("Recipes are not available");
            auto write = recipes->deleteUserRecipe(recipeId);
            co_await write;
            removed = true;
        } catch (const std::exception &e) {
            failure = userErrorText(e);
        }
    } else if (user) {
        auto write = user->unsaveRecipe(recipeId);
        // unsaveRecipe reports success as a bool rather than throwing; with no user on a non-AI
        // card, removed stays false.
        removed = co_await write;
    }
    if (removed) {
        // Success uses the error colour at 80% opacity; a failure shows the caught error text, or
        // the generic message when there is none.
        QColor red = QColor::fromRgb(AppToast::kErrorColor);
        red.setAlphaF(0.8);
        toast(text(QStringLiteral("suggestions.removed")), text(QStringLiteral("suggestions.recipeRemoved")), red);
    } else
        toast(text(QStringLiteral("common.error")),
              failure.isEmpty() ? text(QStringLiteral("suggestions.removeFailed")) : failure,
              QColor::fromRgb(AppToast::kErrorColor));
    co_return removed;
}
