#pragma once

#include <QCoroTask>

// The welcome flag the older release left in the preferences store. It is
// device-wide and only ever read here.
class LegacyTutorialMigration {
public:
    static QCoro::Task<bool> legacyWelcomeSeen();
};
