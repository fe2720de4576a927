/*
 * Fetches up to kFetched catalogue recipes once, keeps the cards chosen by onb::pickRecipes and
 * turns them into keyed model rows. The loaded signal ends the loading state.
 */
#include "screens/onboarding/RecipeShowcaseState.h"

#include "cloud/Database.h"
#include "facility/LogCategories.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"

#include <QPointer>

QCoro::Task<void> RecipeShowcaseState::loadRecipes()
{
    QPointer<RecipeShowcaseState> self(this);
    QList<QVariantMap> cards;
    try {
        cloud::Database *db = cloud::Database::instance();
        // A missing database throws into the same catch, so the page ends with no cards rather
        // than staying in loading.
        if (!db) throw std::runtime_error("no database");
        auto query = db->collection(QStringLiteral("recipes")).limit(kFetched).get();
        const cloud::QuerySnapshot snap = co_await query;
        qCInfo(lcUi).noquote() << QStringLiteral("[onb] recipes: fetched %1 docs").arg(snap.size());
        QList<QVariantMap> docs;
        for (const cloud::DocumentSnapshot &d : snap.docs()) docs.append(d.data());
        for (const onb::RecipeCard &c : onb::pickRecipes(docs, OnboardingFlow::instance()->isEnglish())) {
            // The position is appended to the name because two recipes can share a name and keys
            // must stay unique.
            QVariantMap card{{QStringLiteral("key"), c.name + QLatin1Char('#') + QString::number(cards.size())},
                             {QStringLiteral("name"), c.name},
                             {QStringLiteral("image"), c.image}};
            if (c.calories) card.insert(QStringLiteral("calories"), *c.calories);
            cards.append(card);
        }
        qCInfo(lcUi).noquote() << QStringLiteral("[onb] recipes: showing %1 with images").arg(cards.size());
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[onb] recipes: load ERROR ") + QString::fromUtf8(e.what());
        // Cleared so that cards built before a failure are not shown.
        cards.clear();
    }
    // The self guard catches a page destroyed while the query ran; a hidden page is left untouched
    // as well.
    if (!self || !self->isShown()) co_return;
    m_cards->setRows(cards);
    m_loading = false;
    emit loaded();
}
