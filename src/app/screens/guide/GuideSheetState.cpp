/*
 * Supplies the welcome sheets' texts and feature rows from the user, language and assistants
 * controllers that QML wires in, and passes the sheets' two buttons on to the tour and the
 * navigator. The static *For and featureRows functions work on plain values, and the instance
 * getters feed them the current controllers. The coach is cached in m_coach when the assistants
 * controller changes. Every property shares wiringChanged, so QML rereads all the texts together.
 */
#include "screens/guide/GuideSheetState.h"

#include "controllers/AssistantController.h"
#include "facility/Navigator.h"
#include "screens/guide/GuideTexts.h"
#include "screens/guide/GuideTour.h"
#include "translations/AppTranslations.h"

GuideSheetState::GuideSheetState(QObject *parent) : QObject(parent) {}

void GuideSheetState::setAssistants(AssistantController *assistants)
{
    // Setting the same controller again keeps the cached coach and emits nothing.
    if (m_assistants == assistants) return;
    m_assistants = assistants;
    // m_coach is refreshed only here; body and features read whatever was cached at this point.
    m_coach = currentAssistant(assistants);
    emit wiringChanged();
}

QString GuideSheetState::greetingFor(const QString &firstWord)
{
    // An empty first word selects the no-name key instead of filling in an empty name.
    if (firstWord.isEmpty()) return GenderedTranslation::trg(QStringLiteral("guide.welcome.greeting_noname"));
    return GenderedTranslation::trg(QStringLiteral("guide.welcome.greeting"), {{QStringLiteral("name"), firstWord}});
}

QString GuideSheetState::bodyFor(const Assistant &coach, bool arabic)
{
    // arabic only chooses the coach's name form; the role text comes from the coach's gender.
    return AppTranslations::tr(QStringLiteral("guide.welcome.body"),
                               {{QStringLiteral("coach"), coach.nameFor(arabic)}, {QStringLiteral("role"), guidetext::coachRole(coach)}});
}

QVariantList GuideSheetState::featureRows(const QString &personalEmoji, const std::optional<Assistant> &chosenCoach)
{
    const auto row = [](const QString &icon, const QString &image, const QString &family) {
        return QVariantMap{{QStringLiteral("icon"), icon},
                           {QStringLiteral("image"), image},
                           {QStringLiteral("title"), AppTranslations::tr(family + QStringLiteral(".title"))},
                           {QStringLiteral("subtitle"), AppTranslations::tr(family + QStringLiteral(".sub"))}};
    };
    // A blank or whitespace-only emoji falls back to a default icon; a non-blank one is passed on
    // untrimmed.
    const QString emoji = personalEmoji.trimmed().isEmpty() ? QStringLiteral("👤") : personalEmoji;
    // Only the coach row carries an image, the chosen coach's avatar, which is empty when no coach
    // is chosen.
    return {row(emoji, {}, QStringLiteral("nalvo2.feat.profile")),
            row(QStringLiteral("🗂️"), {}, QStringLiteral("nalvo2.feat.plans")),
            row(QStringLiteral("✨"), chosenCoach ? chosenCoach->avatarAsset() : QString(), QStringLiteral("nalvo2.feat.coach")),
            row(QStringLiteral("📲"), {}, QStringLiteral("nalvo2.feat.widgets"))};
}

QString GuideSheetState::greeting() const { return greetingFor(guidetext::userFirstWord(m_user)); }

QString GuideSheetState::body() const
{
    // Without a language controller the non-RTL name is used.
    return bodyFor(m_coach, m_language && m_language->isRTL());
}

QVariantList GuideSheetState::features() const
{
    // A missing user, profile or emoji gives an empty string, which featureRows replaces with the
    // default icon.
    const QString emoji = m_user && m_user->userModel() ? m_user->userModel()->personalEmoji.value_or(QString()) : QString();
    return featureRows(emoji, currentAssistantOrNull(m_assistants));
}

void GuideSheetState::startTour() const { startGuideTour(); }

void GuideSheetState::openGuide() const { Navigator::instance()->push(QStringLiteral("guide")); }
