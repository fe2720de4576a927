#include "screens/guide/GuideSheetState.h"

#include "controllers/AssistantController.h"
#include "controllers/LanguageController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "screens/guide/GuideTour.h"
#include "translations/AppTranslations.h"

GuideSheetState::GuideSheetState(QObject *parent) : QObject(parent), m_coach(currentAssistant()) {}

QString GuideSheetState::firstWord(const QString &name)
{
    return name.trimmed().split(QLatin1Char(' ')).constFirst();
}

QString GuideSheetState::userFirstWord()
{
    auto *users = Registry::find<UserController>();
    return firstWord(users && users->userModel() ? users->userModel()->name : QString());
}

QString GuideSheetState::coachRole(const Assistant &coach)
{
    return AppTranslations::tr(coach.isFemale() ? QStringLiteral("guide.welcome.coach_role.f")
                                                : QStringLiteral("guide.welcome.coach_role.m"));
}

QString GuideSheetState::greetingFor(const QString &firstWord)
{
    if (firstWord.isEmpty()) return GenderedTranslation::trg(QStringLiteral("guide.welcome.greeting_noname"));
    return GenderedTranslation::trg(QStringLiteral("guide.welcome.greeting"), {{QStringLiteral("name"), firstWord}});
}

QString GuideSheetState::bodyFor(const Assistant &coach, bool arabic)
{
    return AppTranslations::tr(QStringLiteral("guide.welcome.body"),
                               {{QStringLiteral("coach"), coach.nameFor(arabic)}, {QStringLiteral("role"), coachRole(coach)}});
}

QVariantList GuideSheetState::featureRows(const QString &personalEmoji, const std::optional<Assistant> &chosenCoach)
{
    const auto row = [](const QString &icon, const QString &image, const QString &family) {
        return QVariantMap{{QStringLiteral("icon"), icon},
                           {QStringLiteral("image"), image},
                           {QStringLiteral("title"), AppTranslations::tr(family + QStringLiteral(".title"))},
                           {QStringLiteral("subtitle"), AppTranslations::tr(family + QStringLiteral(".sub"))}};
    };
    const QString emoji = personalEmoji.trimmed().isEmpty() ? QStringLiteral("👤") : personalEmoji;
    return {row(emoji, {}, QStringLiteral("nalvo2.feat.profile")),
            row(QStringLiteral("🗂️"), {}, QStringLiteral("nalvo2.feat.plans")),
            row(QStringLiteral("✨"), chosenCoach ? chosenCoach->avatarAsset() : QString(), QStringLiteral("nalvo2.feat.coach")),
            row(QStringLiteral("📲"), {}, QStringLiteral("nalvo2.feat.widgets"))};
}

QString GuideSheetState::greeting() const { return greetingFor(userFirstWord()); }

QString GuideSheetState::body() const
{
    auto *language = Registry::find<LanguageController>();
    return bodyFor(m_coach, language && language->isRTL());
}

QVariantList GuideSheetState::features() const
{
    auto *users = Registry::find<UserController>();
    const QString emoji = users && users->userModel() ? users->userModel()->personalEmoji.value_or(QString()) : QString();
    return featureRows(emoji, currentAssistantOrNull());
}

void GuideSheetState::startTour() const { startGuideTour(); }

void GuideSheetState::openGuide() const { Navigator::instance()->push(QStringLiteral("guide")); }
