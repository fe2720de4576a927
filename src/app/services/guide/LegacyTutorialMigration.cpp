/*
 * Reads the older release's welcome flag; only a stored bool true counts, and any other type reads
 * false.
 */
#include "services/guide/LegacyTutorialMigration.h"

#include "store/KeyValueStore.h"

QCoro::Task<bool> LegacyTutorialMigration::legacyWelcomeSeen()
{
    const QVariant v = PreferencesStore::instance()->value(QStringLiteral("hasSeenWelcome_v1"));
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}
