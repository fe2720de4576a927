/*
 * Builds and runs the menu behind the main navigation's add button. showQuickActionPanel reads
 * remote flags and the coach picture, decides the one-time coach hint and marks it shown, builds
 * the tiles with buildEntries and creates a QuickActionPanel owned by the Navigator. The panel is
 * handed to the QML dialog as "state"; its route id is recorded right after opening so dismiss can
 * close it, and it is deleted once the dialog's result arrives. A tap goes through activate, which
 * closes the dialog first and then runs the tile's action.
 */
#include "coordinators/QuickActionPanel.h"

#include "controllers/AssistantController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "facility/Navigator.h"
#include "coordinators/MealInputHandler.h"
#include "translations/AppTranslations.h"

#include <QFile>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace {

// The coach's picture among the app's assets, or empty (the ✨ shows).
QString coachPicture(const AssistantController *assistants)
{
    // The asset path is checked under the resource root (":/" prefix) but returned without it; a
    // missing file gives an empty string and the tile keeps only its emoji.
    const QString asset = currentAssistant(assistants).avatarAsset();
    return QFile::exists(QStringLiteral(":/") + asset) ? asset : QString();
}

} // namespace

QList<QuickAction> QuickActionPanel::buildEntries(const Flags &flags, const Links &links)
{
    const auto tr = [](const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); };
    // Wraps a tile action so the handler is checked when tapped, not when built; a handler
    // destroyed meanwhile makes the tile do nothing.
    const auto input = [handler = links.input](std::function<void(MealInputHandler *)> f) {
        return [handler, f = std::move(f)] {
            if (handler) f(handler);
        };
    };
    QList<QuickAction> out;
    // The coach tile switches the main navigation to page 3 and is the only tile that can carry an
    // image, present only when a coach picture was found.
    out.append({QStringLiteral("✨"), tr("nav.nalvoAI"),
                [nav = links.navigation] {
                    if (nav) nav->changePage(3);
                },
                false, flags.coachAvatar});
    out.append({QStringLiteral("📸"), tr("utils.photoFood"),
                input([](MealInputHandler *h) { h->showMealTypeDialog(true); }), false, std::nullopt});
    out.append({QStringLiteral("📝"), tr("utils.describeFood"),
                input([](MealInputHandler *h) { h->showMealTypeDialog(false); }), false, std::nullopt});
    out.append({QString::fromUcs4(U"\U0001D103\U0001D103\U0001D102\U0001D102"), tr("utils.scanBarcode"),
                input([](MealInputHandler *h) { h->showMealTypeDialog(true, true); }), flags.isBeta, std::nullopt});
    if (flags.showSearch)
        out.append({QStringLiteral("🔍"), tr("utils.searchGrocery"),
                    input([](MealInputHandler *h) { h->showMealTypeDialog(false, false, false, true); }), flags.isBeta,
                    std::nullopt});
    out.append({QStringLiteral("🔢"), tr("utils.manualCalories"),
                input([](MealInputHandler *h) { h->showMealTypeDialog(true, false, true); }), false, std::nullopt});
    // The meals controller is captured as a QPointer; if it is gone the workout dialog gets an
    // empty date.
    out.append({QStringLiteral("🏃"), tr("fitness.logWorkout"), input([meals = links.meals](MealInputHandler *h) {
                    // The day the home dashboard shows, not today.
                    h->showAddWorkout(meals ? meals->selectedDate() : QString());
                }),
                false, std::nullopt});
    out.append({QStringLiteral("🔖"), tr("meals.savedFoods"), input([](MealInputHandler *h) { h->showSavedMeals(); }),
                false, std::nullopt});
    return out;
}

// Example: width 400 gives 4.35, cut to 4 columns; 200 gives 2, raised to 3; 700 gives 7, lowered
// to 6.
int QuickActionPanel::columnsFor(double width) { return std::clamp(int(width / kTileStride), 3, 6); }

double QuickActionPanel::tileWidthFor(double width)
{
    const int columns = columnsFor(width);
    // The gaps between columns are taken out before dividing: width 400 with 4 columns gives (400
    // - 3 × 10) / 4 = 92.5.
    return (width - (columns - 1) * kTileGap) / columns;
}

QuickActionPanel::QuickActionPanel(QList<QuickAction> entries, bool showCoachHint,
                                   QPointer<LanguageController> language, QPointer<AssistantController> assistants,
                                   QObject *parent)
    : QObject(parent), m_entries(std::move(entries)), m_showCoachHint(showCoachHint), m_language(std::move(language)),
      m_assistants(std::move(assistants))
{
}

QVariantList QuickActionPanel::entriesValue() const
{
    QVariantList out;
    for (const QuickAction &a : m_entries)
        out.append(QVariantMap{{QStringLiteral("emoji"), a.emoji},
                               {QStringLiteral("label"), a.label},
                               {QStringLiteral("betaBadge"), a.betaBadge},
                               {QStringLiteral("imageAsset"), a.imageAsset.value_or(QString())}});
    return out;
}

QString QuickActionPanel::coachName() const
{
    // Without a language controller the right-to-left form of the name is used.
    return currentAssistant(m_assistants).nameFor(m_language ? m_language->isRTL() : true);
}

QVariant QuickActionPanel::coachValue() const { return QVariant::fromValue(currentAssistant(m_assistants)); }

QString QuickActionPanel::coachHint() const { return GenderedTranslation::trg(QStringLiteral("guide.panel.coach")); }

void QuickActionPanel::activate(int index)
{
    // Out-of-range indexes, for example from a stale tap, are ignored.
    if (index < 0 || index >= m_entries.size()) return;
    // Copied out before dismiss() closes the route, so the action runs from this local copy and
    // not from the panel's list.
    const std::function<void()> action = m_entries[index].action;
    dismiss();
    if (action) action();
}

void QuickActionPanel::dismiss()
{
    // A zero id means no route was recorded or it was already closed; resetting it makes a second
    // dismiss do nothing.
    if (m_routeId) Navigator::instance()->close(m_routeId);
    m_routeId = 0;
}

QCoro::Task<void> showQuickActionPanel(QuickActionPanel::Links links)
{
    const SettingsController *settings = links.settings;
    QuickActionPanel::Flags flags;
    flags.isBeta = settings && settings->isBarcodeInBeta();
    flags.showSearch = settings && settings->isProductSearchEnabled();
    const QString picture = coachPicture(links.assistants);
    if (!picture.isEmpty()) flags.coachAvatar = picture;

    // Marked before the panel shows: the hint appears once, even if the
    // panel is closed right away.
    GuideController *guide = links.guide;
    // Decided and marked before the panel shows, so closing it at once still counts as having seen
    // the hint.
    const bool hint = guide && guide->shouldCoachPanel();
    if (hint) guide->markPanelCoached();

    // Owned by the Navigator so the panel has a parent even if this coroutine never resumes; the
    // QPointer notices if that parent deletes it first.
    auto *panel = new QuickActionPanel(QuickActionPanel::buildEntries(flags, links), hint, links.language,
                                       links.assistants, Navigator::instance());
    QPointer<QuickActionPanel> guard(panel);
    QVariantMap props;
    props.insert(QString::fromLatin1("state"), QVariant::fromValue<QObject *>(panel));
    auto *nav = Navigator::instance();
    auto closed = nav->openForResult(Navigator::Dialog, QString::fromLatin1(QuickActionPanel::source), props);
    // Read right after openForResult, so it is expected to be the id of the dialog just opened.
    panel->setRouteId(nav->topRouteId());
    co_await std::move(closed);
    // Deleted later rather than now, and only if the Navigator has not already destroyed it.
    if (guard) guard->deleteLater();
}
