#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/RecipeModel.h"
#include "models/UserModel.h"
#include "models/chat/ChatRecipeCardData.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The one store of recipes: the catalogue (`recipes`, read only) with its
// category lists, the signed-in user's own and coach recipes
// (`user_recipes`), both followed live, and two small one-off lists
// (featured, recent). Writes change the lists only through the live query.
class RecipesController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(int catalogueSize READ catalogueSize NOTIFY catalogueChanged)
    Q_PROPERTY(int userRecipeCount READ userRecipeCount NOTIFY userRecipesChanged)
public:
    enum Category { Breakfast, Lunch, Dinner, Snack, Dessert, CategoryCount };

    explicit RecipesController(QObject *parent = nullptr) : SignInAwareController(parent) {}
    ~RecipesController() override;
    void onClose() override;

    const QList<RecipeModel> &allRecipes() const { return m_allRecipes; }
    const QList<RecipeModel> &userRecipes() const { return m_userRecipes; }
    const QList<RecipeModel> &featuredRecipes() const { return m_featuredRecipes; }
    const QList<RecipeModel> &recentRecipes() const { return m_recentRecipes; }
    const QList<RecipeModel> &categoryRecipes(Category c) const { return m_categories[c]; }
    const QList<RecipeModel> &breakfastRecipes() const { return m_categories[Breakfast]; }
    const QList<RecipeModel> &lunchRecipes() const { return m_categories[Lunch]; }
    const QList<RecipeModel> &dinnerRecipes() const { return m_categories[Dinner]; }
    const QList<RecipeModel> &snackRecipes() const { return m_categories[Snack]; }
    const QList<RecipeModel> &dessertRecipes() const { return m_categories[Dessert]; }
    int catalogueSize() const { return int(m_allRecipes.size()); }
    int userRecipeCount() const { return int(m_userRecipes.size()); }

    // The category list a stored `category` text belongs to: lower-cased
    // (not trimmed) and compared with both names of each list.
    static std::optional<Category> categoryOf(const QString &category);

    QCoro::Task<void> loadFeaturedRecipes();
    QCoro::Task<void> loadRecentRecipes();
    // Failures are printed and passed on to the caller.
    QCoro::Task<void> saveUserRecipe(RecipeModel recipe);
    QCoro::Task<void> deleteUserRecipe(QString recipeId);
    Q_INVOKABLE bool isUserRecipeSaved(const QString &recipeId) const;
    // A coach recipe is filed under its content identifier, so every card of
    // the same content finds it saved.
    QCoro::Task<void> saveChatRecipe(ChatRecipeCardData recipe, std::optional<QString> threadId);
    QCoro::Task<void> unsaveChatRecipe(ChatRecipeCardData recipe);
    bool isChatRecipeSaved(const ChatRecipeCardData &recipe) const;
    QCoro::Task<void> testFirestoreConnection();

    void _handleRecipesSnapshot(const cloud::QuerySnapshot &snapshot);
    void _handleUserRecipesSnapshot(const cloud::QuerySnapshot &snapshot);
    static void _handleError(const cloud::Error &error);

signals:
    void catalogueChanged();
    void userRecipesChanged();
    void featuredRecipesChanged();
    void recentRecipesChanged();
    // A recipe of the user's was stored (the profile keeps the last activity).
    void activityLogged(ActivityType kind);

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _initializeStreams();
    void _cancelSubscriptions();
    void _clearAllLists();
    // The first 10 public catalogue recipes, read once; nothing when the
    // user changed while it was read.
    QCoro::Task<std::optional<QList<RecipeModel>>> readPublicRecipes();

    QList<RecipeModel> m_allRecipes;
    QList<RecipeModel> m_userRecipes;
    QList<RecipeModel> m_featuredRecipes;
    QList<RecipeModel> m_recentRecipes;
    QList<RecipeModel> m_categories[CategoryCount];
    std::optional<cloud::ListenerRegistration> m_recipesSub;
    std::optional<cloud::ListenerRegistration> m_userRecipesSub;
    quint64 m_generation = 0; // bumped on every change of user
};
