/*
 * Holds every recipe list of the app for the signed-in user. On sign-in it opens two live queries
 * and starts two one-off reads: one query covers the whole recipes collection, the other covers
 * the user_recipes documents whose user_id is the user. The reads fetch up to 10 public recipes
 * for the featured and recent lists. Each snapshot rebuilds its lists whole and emits one signal,
 * and sign-out removes the listeners and empties everything. A generation counter, bumped at each
 * sign-in and sign-out, lets listener callbacks and reads from an earlier session discard their
 * results. The write methods only touch the database; the user list follows through its live
 * query.
 */
#include "controllers/RecipesController.h"

#include "facility/LogCategories.h"
#include "models/UserModel.h"
#include "utils/ChatRecipeMapper.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kRecipes = QStringLiteral("recipes");
const QString kUserRecipes = QStringLiteral("user_recipes");

// Descending by rating; used with stable_sort, so recipes of equal rating keep the order the
// snapshot delivered them in.
bool higherRating(const RecipeModel &a, const RecipeModel &b) { return a.rating > b.rating; }
// Descending by createdAt, so the newest recipe comes first.
bool newerFirst(const RecipeModel &a, const RecipeModel &b) { return a.createdAt > b.createdAt; }

} // namespace

// Listeners are removed both here and in onClose; calling _cancelSubscriptions twice does nothing
// extra, because it resets the registrations after removing them.
RecipesController::~RecipesController() { _cancelSubscriptions(); }

void RecipesController::onClose() { _cancelSubscriptions(); }

void RecipesController::onSignedIn(const QString &uid)
{
    Q_UNUSED(uid);
    // The new generation is taken before any listener or read starts, so everything begun for an
    // earlier session compares unequal and drops its result.
    ++m_generation;
    _initializeStreams();
    // Neither read is awaited; each publishes through its own signal when it finishes, in whatever
    // order they complete.
    loadFeaturedRecipes();
    loadRecentRecipes();
}

void RecipesController::onSignedOut()
{
    // Bumping first also stops pending featured or recent reads from filling the lists after they
    // are cleared.
    ++m_generation;
    _cancelSubscriptions();
    _clearAllLists();
}

std::optional<RecipesController::Category> RecipesController::categoryOf(const QString &category)
{
    // Each row holds an Arabic and an English name for one category. The row index becomes the
    // Category value, so the row order must match the enum.
    static const QString names[CategoryCount][2] = {
        {QStringLiteral("فطور"), QStringLiteral("breakfast")},
        {QStringLiteral("غداء"), QStringLiteral("lunch")},
        {QStringLiteral("عشاء"), QStringLiteral("dinner")},
        {QStringLiteral("سناك"), QStringLiteral("snack")},
        {QStringLiteral("حلويات"), QStringLiteral("dessert")},
    };
    // Lower-casing makes the English names case-insensitive, for example "Breakfast" matches
    // Breakfast, while surrounding spaces still prevent a match.
    const QString lower = category.toLower();
    for (int c = 0; c < CategoryCount; ++c)
        if (lower == names[c][0] || lower == names[c][1]) return Category(c);
    return std::nullopt;
}

void RecipesController::_initializeStreams()
{
    const QString uid = this->uid();
    // Without a signed-in uid or a database instance no listener is opened, and the lists keep
    // their current contents.
    if (uid.isEmpty()) return;
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    qCInfo(lcMeals).noquote() << QStringLiteral("🔥 Initializing recipes stream for user: ") + uid;
    // Removes earlier listeners first, so a repeated call never leaves two listeners writing into
    // the same lists.
    _cancelSubscriptions();
    QPointer<RecipesController> self(this);
    const quint64 generation = m_generation;
    // True only while the controller exists and no sign-in or sign-out has happened since these
    // listeners were opened.
    const auto alive = [self, generation] { return self && self->m_generation == generation; };
    m_recipesSub = db->collection(kRecipes).addSnapshotListener(
        [self, alive](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &error) {
            if (!alive()) return;
            // _handleError is static, so it needs no self; an error only prints, and the lists
            // keep their last contents.
            if (error) return _handleError(*error);
            self->_handleRecipesSnapshot(snap);
        });
    m_userRecipesSub = db->collection(kUserRecipes).whereEqualTo(QStringLiteral("user_id"), uid).addSnapshotListener(
        [self, alive](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &error) {
            if (!alive()) return;
            if (error) return _handleError(*error);
            self->_handleUserRecipesSnapshot(snap);
        });
}

void RecipesController::_cancelSubscriptions()
{
    if (m_recipesSub) m_recipesSub->remove();
    if (m_userRecipesSub) m_userRecipesSub->remove();
    m_recipesSub.reset();
    m_userRecipesSub.reset();
}

void RecipesController::_clearAllLists()
{
    m_allRecipes.clear();
    m_userRecipes.clear();
    m_featuredRecipes.clear();
    m_recentRecipes.clear();
    for (auto &list : m_categories) list.clear();
    // Every signal is emitted even when its list was already empty, so observers always see a
    // reset.
    emit catalogueChanged();
    emit userRecipesChanged();
    emit featuredRecipesChanged();
    emit recentRecipesChanged();
}

void RecipesController::_handleRecipesSnapshot(const cloud::QuerySnapshot &snapshot)
{
    qCInfo(lcMeals).noquote() << QStringLiteral("📚 Received ") + QString::number(snapshot.size()) + QStringLiteral(" recipes from Firestore");
    QList<RecipeModel> all;
    // The lists are built in locals and moved in at the end, so observers never see a half-built
    // catalogue.
    QList<RecipeModel> categories[CategoryCount];
    all.reserve(snapshot.size());
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        try {
            RecipeModel recipe = RecipeModel::fromFirestore(doc.id(), doc.data(), kRecipes);
            // A recipe whose category matches no name still enters the full list but no category
            // list.
            if (const auto c = categoryOf(recipe.category)) categories[*c].append(recipe);
            all.append(std::move(recipe));
        } catch (const std::exception &) {
            // Left out of every list.
        }
    }
    // Only the category lists are sorted, highest rating first; the full list keeps the snapshot
    // order.
    for (auto &list : categories) std::stable_sort(list.begin(), list.end(), higherRating);
    m_allRecipes = std::move(all);
    for (int c = 0; c < CategoryCount; ++c) m_categories[c] = std::move(categories[c]);
    qCInfo(lcMeals).noquote() << QStringLiteral("🎯 Total recipes loaded: ") + QString::number(m_allRecipes.size());
    emit catalogueChanged();
}

void RecipesController::_handleUserRecipesSnapshot(const cloud::QuerySnapshot &snapshot)
{
    QList<RecipeModel> recipes;
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        try {
            recipes.append(RecipeModel::fromFirestore(doc.id(), doc.data(), kUserRecipes));
        } catch (const std::exception &e) {
            // One damaged recipe must not hide the others.
            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable user recipe ") + doc.id() + QStringLiteral(": ") + errorText(e);
        }
    }
    std::stable_sort(recipes.begin(), recipes.end(), newerFirst);
    m_userRecipes = std::move(recipes);
    emit userRecipesChanged();
}

void RecipesController::_handleError(const cloud::Error &error)
{
    qCWarning(lcMeals).noquote() << QStringLiteral("❌ Error in recipes stream: ") + error.toString();
    qCWarning(lcMeals).noquote() << QStringLiteral("🔍 Error type: ") + error.code();
    // The message and the code are joined, so a match in either chooses the hint; a code of
    // "permission-denied" takes the first branch.
    const QString text = error.toString() + QLatin1Char(' ') + error.code();
    if (text.contains(QLatin1String("permission-denied"))) {
        qCWarning(lcMeals).noquote() << QStringLiteral("💡 Permission denied by the database rules.");
        qCWarning(lcMeals).noquote() << QStringLiteral("💡 The recipes collection must allow reading.");
    } else if (text.contains(QLatin1String("index"))) {
        qCWarning(lcMeals).noquote() << QStringLiteral("💡 A database index is missing.");
        qCWarning(lcMeals).noquote() << QStringLiteral("💡 Create the compound indexes in the database console.");
    }
}

QCoro::Task<std::optional<QList<RecipeModel>>> RecipesController::readPublicRecipes()
{
    QPointer<RecipesController> self(this);
    const quint64 generation = m_generation;
    // Public recipes only, capped at 10; both the featured and the recent lists run this same read
    // separately.
    auto read = database()->collection(kRecipes).whereEqualTo(QStringLiteral("is_public"), true).limit(10).get();
    const cloud::QuerySnapshot snap = co_await read;
    // Documents that fail to parse throw here and reach the caller's catch. The live handlers
    // instead skip such documents one at a time.
    if (!self || self->m_generation != generation) co_return std::nullopt; // another user by now
    QList<RecipeModel> recipes;
    for (const cloud::DocumentSnapshot &doc : snap.docs())
        recipes.append(RecipeModel::fromFirestore(doc.id(), doc.data(), kRecipes));
    co_return recipes;
}

QCoro::Task<void> RecipesController::loadFeaturedRecipes()
{
    QPointer<RecipesController> self(this);
    try {
        auto read = readPublicRecipes();
        const auto recipes = co_await read;
        // A null result means the user changed during the read, so the list keeps what it had.
        if (!self || !recipes) co_return;
        m_featuredRecipes.clear();
        for (const RecipeModel &r : *recipes)
            if (r.isFeatured || r.rating > 4) m_featuredRecipes.append(r);
        emit featuredRecipesChanged();
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error loading featured recipes: ") + errorText(e);
    }
}

QCoro::Task<void> RecipesController::loadRecentRecipes()
{
    QPointer<RecipesController> self(this);
    try {
        auto read = readPublicRecipes();
        auto recipes = co_await read;
        if (!self || !recipes) co_return;
        // Newest first; the result replaces the recent list whole.
        std::stable_sort(recipes->begin(), recipes->end(), newerFirst);
        m_recentRecipes = std::move(*recipes);
        emit recentRecipesChanged();
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error loading recent recipes: ") + errorText(e);
    }
}

QCoro::Task<void> RecipesController::saveUserRecipe(RecipeModel recipe)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return;
    QPointer<RecipesController> self(this);
    try {
        // The document id is the recipe's own id, so saving the same recipe again writes the same
        // document.
        auto write = database()->collection(kUserRecipes).doc(recipe.id).set(userRecipeDocFromModel(recipe, uid));
        co_await write;
        // The activity signal fires only after the write completed and only if the controller
        // still exists.
        if (self) emit self->activityLogged(ActivityType::plan);
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error saving user recipe: ") + errorText(e);
        // The exception is rethrown after logging so the caller sees the failure.
        throw;
    }
}

QCoro::Task<void> RecipesController::deleteUserRecipe(QString recipeId)
{
    // When signed out this returns silently, while the chat recipe methods below throw.
    if (Session::currentUid().isEmpty()) co_return;
    try {
        auto write = database()->collection(kUserRecipes).doc(recipeId).remove();
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error deleting user recipe: ") + errorText(e);
        throw;
    }
}

bool RecipesController::isUserRecipeSaved(const QString &recipeId) const
{
    return std::any_of(m_userRecipes.cbegin(), m_userRecipes.cend(),
                       [&](const RecipeModel &r) { return r.id == recipeId; });
}

QCoro::Task<void> RecipesController::saveChatRecipe(ChatRecipeCardData recipe, std::optional<QString> threadId)
{
    const QString uid = Session::currentUid();
    // Throws an unauthenticated error instead of returning, so the caller can report that nobody
    // is signed in.
    if (uid.isEmpty()) throw cloud::Error(QStringLiteral("unauthenticated"), QStringLiteral("Not signed in"));
    // The id comes from the recipe's content, so saving equal content twice writes the same
    // document and unsave finds it.
    const QString id = chatRecipeDocId(recipe);
    auto write = database()->collection(kUserRecipes).doc(id).set(
        records::toVariantMap(chatRecipeToDoc(recipe, id, threadId, uid)));
    co_await write;
}

QCoro::Task<void> RecipesController::unsaveChatRecipe(ChatRecipeCardData recipe)
{
    if (Session::currentUid().isEmpty())
        throw cloud::Error(QStringLiteral("unauthenticated"), QStringLiteral("Not signed in"));
    auto write = database()->collection(kUserRecipes).doc(chatRecipeDocId(recipe)).remove();
    co_await write;
}

bool RecipesController::isChatRecipeSaved(const ChatRecipeCardData &recipe) const
{
    // This checks the live user list, so it turns true only after the listener has delivered the
    // saved document.
    return isUserRecipeSaved(chatRecipeDocId(recipe));
}

QCoro::Task<void> RecipesController::testFirestoreConnection()
{
    qCInfo(lcMeals).noquote() << QStringLiteral("🧪 Testing Firestore connection...");
    try {
        // The probe reads at most one document, so the "total" line below can only show 0 or 1.
        auto read = database()->collection(kRecipes).limit(1).get();
        const cloud::QuerySnapshot snap = co_await read;
        qCInfo(lcMeals).noquote() << QStringLiteral("✅ Firestore connection successful!");
        qCInfo(lcMeals).noquote() << QStringLiteral("📊 Total documents in collection: ") + QString::number(snap.size());
        if (!snap.empty()) {
            const cloud::DocumentSnapshot &doc = snap.docs().constFirst();
            qCInfo(lcMeals).noquote() << QStringLiteral("📄 Sample document ID: ") + doc.id();
            qCInfo(lcMeals).noquote() << QStringLiteral("📄 Sample document data keys: ") + doc.data().keys().join(QStringLiteral(", "));
        }
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("❌ Firestore connection failed: ") + errorText(e);
    }
}
