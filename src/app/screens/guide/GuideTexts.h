#pragma once

#include "models/Assistant.h"

#include <QString>

class UserController;

// Texts the welcome sheets and the tour both show.
namespace guidetext {
// The name trimmed, its first piece between single spaces.
QString firstWord(const QString &name);
// The signed-in user's first word, empty without a profile.
QString userFirstWord(const UserController *users);
// "guide.welcome.coach_role.f" or ".m", by the coach's gender.
QString coachRole(const Assistant &coach);
} // namespace guidetext
