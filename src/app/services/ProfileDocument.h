#pragma once

#include "models/UserModel.h"

#include <QCoroTask>

// The profile document users/<uid> as the sign-up roads and the live profile
// both create it.
class ProfileDocument {
public:
    // Writes a new profile only when none exists, in one transaction, so two
    // creators racing for a new account never overwrite each other. With
    // keepTypedName, an existing profile whose name is still empty takes
    // model.name. True when this call created the document.
    static QCoro::Task<bool> createProfileIfAbsent(UserModel model, bool keepTypedName);
};
