/*
 * Small text helpers shared by the welcome sheets and the tour: they read the user's first name
 * and translate the coach's role.
 */
#include "screens/guide/GuideTexts.h"

#include "controllers/UserController.h"
#include "translations/AppTranslations.h"

namespace guidetext {

QString firstWord(const QString &name)
{
    // Only single spaces split, so "  A B" gives "A"; an empty name gives an empty first word.
    return name.trimmed().split(QLatin1Char(' ')).constFirst();
}

QString userFirstWord(const UserController *users)
{
    return firstWord(users && users->userModel() ? users->userModel()->name : QString());
}

QString coachRole(const Assistant &coach)
{
    return AppTranslations::tr(coach.isFemale() ? QStringLiteral("guide.welcome.coach_role.f")
                                                : QStringLiteral("guide.welcome.coach_role.m"));
}

} // namespace guidetext
