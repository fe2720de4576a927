/*
 * Runs the spotlight tour from a fixed table of steps, each pointing at a tab, the add button, a
 * home sub-tab or the closing finale. _applyStep switches navigation to the step's page and
 * measures the target through its GlobalKey into a TourSpot. It then emits measureAfterNextFrame
 * so QML calls measure again once the new page is drawn. QML draws the spot from the SVG scrim and
 * ring paths built here. begin saves the tab and sub-tab, and finish restores them, removes the
 * overlay by entryId and can open the guide page; after finish, measure does nothing.
 */
#include "screens/guide/GuideTour.h"

#include "controllers/AssistantController.h"
#include "device/Haptics.h"
#include "facility/Navigator.h"
#include "screens/guide/GuideTexts.h"
#include "translations/AppTranslations.h"

#include <QQuickItem>

#include <algorithm>

namespace {
const char *const kOverlay = "qrc:/Nalvo/screens/guide/GuideTourOverlay.qml";
// Corner radius of rectangular cut-outs; rings add their distance to it so the outline stays
// parallel to the cut-out.
constexpr qreal kCorner = 18;

// Every path coordinate is printed with two decimals.
QString num(qreal v) { return QString::number(v, 'f', 2); }

QString roundedRect(const QRectF &r, qreal radius)
{
    // The radius is capped at half the shorter side: a 20x30 rect with radius 18 gets 10.
    const qreal k = std::min({radius, r.width() / 2, r.height() / 2});
    // Goes clockwise from the top edge with one quarter arc per corner; %9 is the radius, reused
    // by every arc.
    return QStringLiteral("M %1 %2 L %3 %2 A %9 %9 0 0 1 %4 %5 L %4 %6 A %9 %9 0 0 1 %3 %7 L %1 %7 "
                          "A %9 %9 0 0 1 %8 %6 L %8 %5 A %9 %9 0 0 1 %1 %2 Z")
        .arg(num(r.left() + k), num(r.top()), num(r.right() - k), num(r.right()), num(r.top() + k),
             num(r.bottom() - k), num(r.bottom()), num(r.left()), num(k));
}

QString circle(const QPointF &c, qreal radius)
{
    // Two half-circle arcs, from the leftmost point to the rightmost and back, because an SVG arc
    // whose endpoints coincide draws nothing.
    return QStringLiteral("M %1 %2 A %3 %3 0 1 1 %4 %2 A %3 %3 0 1 1 %1 %2 Z")
        .arg(num(c.x() - radius), num(c.y()), num(radius), num(c.x() + radius));
}
} // namespace

void startGuideTour() { Navigator::instance()->insertOverlay(QUrl(QString::fromLatin1(kOverlay))); }

const QList<TourStep> &GuideTourState::steps()
{
    // Built on the first call; its order is the tour's order, and the last entry is the finale.
    static const QList<TourStep> table = {
        {TourStep::Tab, 0, QStringLiteral("guide.tour.home")},
        {TourStep::Fab, 0, QStringLiteral("guide.tour.add")},
        {TourStep::HomeSubtab, 0, QStringLiteral("guide.tour.sub_meals")},
        {TourStep::HomeSubtab, 1, QStringLiteral("guide.tour.sub_training")},
        {TourStep::HomeSubtab, 2, QStringLiteral("guide.tour.sub_health")},
        {TourStep::Tab, 1, QStringLiteral("guide.tour.moments")},
        {TourStep::Tab, 2, QStringLiteral("guide.tour.plans")},
        {TourStep::Tab, 3, QStringLiteral("guide.tour.coach")},
        {TourStep::Tab, 4, QStringLiteral("guide.tour.analytics")},
        {TourStep::Finale, 0, QStringLiteral("guide.tour.welcome_finale")},
    };
    return table;
}

std::optional<TourSpot> GuideTourState::spotFor(const TourStep &step, const std::optional<QRectF> &target, bool rtl)
{
    // The finale and an unmeasured target both give no spot, which leaves no cut-out.
    if (step.focus == TourStep::Finale || !target) return std::nullopt;
    const QRectF r = *target;
    switch (step.focus) {
    // A tab grows by 6 on each side; the add button grows by 10 and is drawn round.
    case TourStep::Tab: return TourSpot{r.adjusted(-6, -6, 6, 6), false};
    case TourStep::Fab: return TourSpot{r.adjusted(-10, -10, 10, 10), true};
    case TourStep::HomeSubtab: {
        // The sub-tab bar is inset by 8 and split into three equal columns, with the order flipped
        // in RTL. A bar 316 wide gives w=100, and index 1 covers 108..208 before the 4-point grow.
        const QRectF inner = r.adjusted(8, 8, -8, -8);
        const qreal w = inner.width() / 3;
        const int column = rtl ? 2 - step.index : step.index;
        const QRectF col(inner.left() + w * column, inner.top(), w, inner.height());
        return TourSpot{col.adjusted(-4, -4, 4, 4), false};
    }
    case TourStep::Finale: break;
    }
    return std::nullopt;
}

bool GuideTourState::captionAtTopFor(const std::optional<TourSpot> &spot, qreal layerHeight)
{
    // No spot keeps the caption at the bottom; with layerHeight 800, a centre at y=500 moves it to
    // the top.
    return spot && spot->rect.center().y() > layerHeight / 2;
}

GlobalKey *GuideTourState::keyFor(const TourStep &step, const NavigationController *navigation)
{
    if (!navigation) return nullptr;
    switch (step.focus) {
    case TourStep::Tab: {
        // An index outside the tab keys gives no key instead of an out-of-range access.
        const auto keys = navigation->tabKeys();
        return step.index >= 0 && step.index < keys.size() ? keys.at(step.index) : nullptr;
    }
    case TourStep::Fab: return navigation->addButtonKey();
    case TourStep::HomeSubtab: return navigation->homeSubTabsKey();
    case TourStep::Finale: break;
    }
    return nullptr;
}

std::optional<QRectF> GuideTourState::_rectFor(const GlobalKey *key)
{
    auto *item = key ? qobject_cast<QQuickItem *>(key->target()) : nullptr;
    // An item without a window, hidden or of zero size gives no rectangle, so the step shows no
    // spot until a later measure finds one.
    if (!item || !item->window() || !item->isVisible() || item->width() <= 0 || item->height() <= 0) return std::nullopt;
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}

QString GuideTourState::scrimPath(qreal width, qreal height, const TourSpot &spot)
{
    // The layer rectangle followed by the cut-out at distance 0; filled even-odd, the cut-out
    // becomes a hole.
    const QString full = QStringLiteral("M 0 0 L %1 0 L %1 %2 L 0 %2 Z ").arg(num(width), num(height));
    return full + ringPath(spot, 0);
}

QString GuideTourState::ringPath(const TourSpot &spot, qreal d)
{
    // A round spot uses half the longer side, so the circle encloses the whole rect; d widens both
    // shapes.
    if (spot.round) return circle(spot.rect.center(), std::max(spot.rect.width(), spot.rect.height()) / 2 + d);
    return roundedRect(spot.rect.adjusted(-d, -d, d, d), kCorner + d);
}

QString GuideTourState::finaleGreetingFor(const QString &firstWord)
{
    if (firstWord.isEmpty()) return GenderedTranslation::trg(QStringLiteral("guide.tour.welcome_finale_noname"));
    return GenderedTranslation::trg(QStringLiteral("guide.tour.welcome_finale"), {{QStringLiteral("name"), firstWord}});
}

GuideTourState::GuideTourState(QObject *parent) : QObject(parent) {}

GuideTourState::GuideTourState(NavigationController *navigation, LanguageController *language, UserController *user,
                               AssistantController *assistants, QObject *parent)
    : QObject(parent), m_navigation(navigation), m_language(language), m_user(user), m_assistants(assistants),
      m_coach(currentAssistant(assistants))
{
    // The C++ path starts at once; the QML path waits for componentComplete, after the required
    // properties are set.
    begin();
}

void GuideTourState::setAssistants(AssistantController *assistants)
{
    if (m_assistants == assistants) return;
    m_assistants = assistants;
    // m_coach is refreshed only here and in the constructor; caption and coachName read it.
    m_coach = currentAssistant(assistants);
    emit wiringChanged();
}

void GuideTourState::begin()
{
    if (m_navigation) {
        // Without navigation, the saved tab and sub-tab stay 0.
        m_savedTab = m_navigation->currentIndex();
        m_savedSubTab = m_navigation->homeSubTab();
    }
    _applyStep(0);
}

void GuideTourState::setEntryId(int id)
{
    if (id == m_entryId) return;
    m_entryId = id;
    emit entryIdChanged();
}

void GuideTourState::setLayerHeight(qreal h)
{
    // layerHeight shares spotChanged because captionAtTop depends on both the height and the spot.
    if (qFuzzyCompare(h, m_layerHeight)) return;
    m_layerHeight = h;
    emit spotChanged();
}

QString GuideTourState::caption() const
{
    // The caption gets the coach's role filled in, so its wording follows the coach's gender.
    return GenderedTranslation::trg(steps().at(m_step).captionKey,
                                    {{QStringLiteral("role"), guidetext::coachRole(m_coach)}});
}

QString GuideTourState::coachName() const { return m_coach.nameFor(isRtl()); }

QString GuideTourState::finaleGreeting() const { return finaleGreetingFor(guidetext::userFirstWord(m_user)); }

void GuideTourState::_applyStep(int i)
{
    m_step = i;
    const TourStep &step = steps().at(i);
    if (m_navigation) {
        // Steps other than tab steps show page 0; the sub-tab is set after the page switch.
        m_navigation->changePage(step.focus == TourStep::Tab ? step.index : 0);
        if (step.focus == TourStep::HomeSubtab) m_navigation->setHomeSubTab(step.index);
    }
    // This first measure sees the old layout; QML measures again after measureAfterNextFrame.
    Haptics::instance()->selectionClick();
    measure();
    emit stepChanged();
    // The switch shows in the next frame; measure the target once it is drawn.
    emit measureAfterNextFrame();
}

void GuideTourState::measure()
{
    // After finish the spot stays frozen, so a late frame callback cannot bring it back.
    if (m_finished) return;
    const TourStep &step = steps().at(m_step);
    const auto spot = spotFor(step, _rectFor(keyFor(step, m_navigation)), isRtl());
    // An equal spot emits nothing, so measuring an unchanged layout causes no redraw.
    if (spot == m_spot) return;
    m_spot = spot;
    emit spotChanged();
}

void GuideTourState::next()
{
    // next stops at the finale and back stops at step 0; at those ends each call does nothing.
    if (m_step + 1 < steps().size()) _applyStep(m_step + 1);
}

void GuideTourState::back()
{
    if (m_step > 0) _applyStep(m_step - 1);
}

void GuideTourState::finish(bool openGuide)
{
    // A second call skips restoring the tabs and removing the overlay again.
    if (m_finished) return;
    m_finished = true;
    if (m_navigation) {
        m_navigation->changePage(m_savedTab);
        m_navigation->setHomeSubTab(m_savedSubTab);
    }
    Navigator::instance()->removeOverlay(m_entryId);
    if (openGuide) Navigator::instance()->push(QStringLiteral("guide"));
}

QString GuideTourState::scrim(qreal width, qreal height) const
{
    // Without a spot, scrim and ring both return an empty path.
    return m_spot ? scrimPath(width, height, *m_spot) : QString();
}

QString GuideTourState::ring(qreal d) const { return m_spot ? ringPath(*m_spot, d) : QString(); }
