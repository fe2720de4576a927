/*
 * Decides which coach the onboarding pick page shows, and moves the flow through the pick, intro
 * and preview pages. The two controller setters route their controllers' change signals into the
 * one changed signal, so every property is re-read whenever the catalogue or the profile changes.
 * shown() chooses in a fixed order: the user's tap, then the profile's coach, then the catalogue's
 * first entry, and the built-in default once the store has loaded empty. continueWithShown stores
 * that coach and pushes the intro page; the intro's and preview's buttons push the pages after
 * them, carrying the persona along.
 */
#include "screens/onboarding/CoachPickState.h"

#include "screens/onboarding/OnboardingFlow.h"
#include "services/AnalyticsService.h"
#include "translations/AppTranslations.h"

#include <cmath>

namespace {

// QVariant::value gives a default-constructed Assistant when the value holds no Assistant.
Assistant fromVariant(const QVariant &value) { return value.value<Assistant>(); }

} // namespace

CoachPickState::CoachPickState(QObject *parent) : QObject(parent) {}

CoachPickState::CoachPickState(AssistantController *assistants, UserController *user, QObject *parent) : QObject(parent)
{
    setAssistants(assistants);
    setUser(user);
}

void CoachPickState::setAssistants(AssistantController *assistants)
{
    // Setting the same controller again neither re-wires nor signals.
    if (m_assistants == assistants) return;
    // Drops every connection from the old controller to this object, so a replaced controller can
    // no longer trigger changed.
    if (m_assistants) disconnect(m_assistants, nullptr, this, nullptr);
    m_assistants = assistants;
    if (m_assistants) connect(m_assistants, &AssistantController::assistantsChanged, this, &CoachPickState::changed);
    // Emitted even when the controller is cleared, so the page re-reads an empty catalogue.
    emit changed();
}

void CoachPickState::setUser(UserController *user)
{
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (m_user) connect(m_user, &UserController::profileChanged, this, &CoachPickState::changed);
    emit changed();
}

QList<Assistant> CoachPickState::catalogue() const { return m_assistants ? m_assistants->assistantList() : QList<Assistant>(); }

QVariantList CoachPickState::personas() const
{
    QVariantList out;
    for (const Assistant &p : catalogue()) out.append(QVariant::fromValue(p));
    return out;
}

// The catalogue's ids joined in order, e.g. ids 3, 1, 7 give "3,1,7" and an empty catalogue gives
// "", so the text differs whenever the ids or their order differ.
QString CoachPickState::identity() const
{
    QStringList ids;
    for (const Assistant &p : catalogue()) ids << QString::number(p.id);
    return ids.join(QLatin1Char(','));
}

// Index of the profile's coach in the catalogue; the user's tap is not considered. E.g. ids [2, 5,
// 9] with coach 5 give 1; no user, no model, no coach id or an id not in the list give 0.
int CoachPickState::startIndex() const
{
    const QList<Assistant> list = catalogue();
    const std::optional<int> coachId = m_user && m_user->userModel() ? m_user->userModel()->coachId : std::nullopt;
    for (int i = 0; i < list.size(); ++i)
        if (coachId && list.at(i).id == *coachId) return i;
    return 0;
}

// False until the store has loaded, so an empty list before loading keeps loading() true instead
// of showing the default.
bool CoachPickState::usesDefault() const { return m_assistants && m_assistants->isLoaded() && catalogue().isEmpty(); }

std::optional<Assistant> CoachPickState::shown() const
{
    AssistantController *a = m_assistants;
    // With no controller, usesDefault is false, so this returns nothing and the page counts as
    // loading.
    if (!a || a->assistantList().isEmpty()) {
        // Nothing to pick from: a new account still finishes the questionnaire.
        if (usesDefault()) return Assistant::builtInDefault();
        return std::nullopt;
    }
    // A tapped id that is missing from the catalogue falls through to the profile's coach.
    if (m_picked)
        if (auto p = a->byId(m_picked)) return p;
    if (m_user && m_user->userModel())
        if (auto p = a->byId(m_user->userModel()->coachId)) return p;
    // The list is non-empty here, checked above.
    return a->assistantList().constFirst();
}

QVariant CoachPickState::shownValue() const
{
    const auto p = shown();
    return p ? QVariant::fromValue(*p) : QVariant();
}

void CoachPickState::pick(int id)
{
    // A repeated tap on the same coach emits nothing.
    if (m_picked == id) return;
    m_picked = id;
    emit changed();
}

void CoachPickState::continueWithShown()
{
    const auto persona = shown();
    // While loading there is nothing to continue with.
    if (!persona) return;
    // The built-in coach is not stored: the coach tab asks for a choice later.
    if (!usesDefault())
        if (m_user) m_user->setCoach(persona->id); // not waited for
    AnalyticsService().logOnboardingStep(QStringLiteral("coach_pick"), persona->id);
    // The persona travels in the page properties, so the intro page needs no lookup.
    OnboardingFlow::instance()->onbTo(QStringLiteral("CoachIntroScreen"),
                                      {{QStringLiteral("persona"), QVariant::fromValue(*persona)}});
}

void CoachPickState::leaveIntro(const QVariant &persona)
{
    AnalyticsService().logOnboardingStep(QStringLiteral("coach_intro"), fromVariant(persona).id);
    OnboardingFlow::instance()->onbTo(QStringLiteral("CoachChatPreviewScreen"), {{QStringLiteral("persona"), persona}});
}

void CoachPickState::leavePreview(const QVariant &persona)
{
    AnalyticsService().logOnboardingStep(QStringLiteral("coach_chat_preview"), fromVariant(persona).id);
    // The workout page gets no persona.
    OnboardingFlow::instance()->onbTo(QStringLiteral("WorkoutOptInScreen"));
}

QString CoachPickState::coachDesc(const QVariant &persona, bool arabic) { return coachDesc(fromVariant(persona), arabic); }

QString CoachPickState::coachDesc(const Assistant &persona, bool arabic)
{
    const QString own = persona.descFor(arabic);
    if (!own.isEmpty()) return own;
    // Ids 1 to 4 have their own fallback, e.g. id 3 gives "onboarding.coach_desc_fallback_3"; any
    // other id uses the default key.
    const QString key = persona.id >= 1 && persona.id <= 4
                            ? QStringLiteral("onboarding.coach_desc_fallback_%1").arg(persona.id)
                            : QStringLiteral("onboarding.coach_desc_fallback_default");
    // The locale follows the flag, not the app's current language.
    return AppTranslations::lookup(key, arabic ? QLocale(QLocale::Arabic, QLocale::SaudiArabia)
                                               : QLocale(QLocale::English, QLocale::UnitedStates));
}

qreal CoachPickState::dotLift(qreal t, int dot)
{
    // Each dot trails the one before by 0.18 of the cycle; fmod keeps the sign of t - 0.18 * dot,
    // hence the shift to 0..1.
    qreal phase = std::fmod(t - 0.18 * dot, 1.0);
    if (phase < 0) phase += 1.0;
    // Jumps to 1 at phase 0 and falls linearly to 0 at phase 0.5, then stays 0. E.g. t = 0.1: dot
    // 0 gives 0.8; dot 1 has phase 0.92 and gives 0.
    return phase < 0.5 ? 1.0 - phase / 0.5 : 0.0;
}
