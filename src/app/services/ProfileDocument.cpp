#include "services/ProfileDocument.h"

#include "cloud/Database.h"
#include "device/PushService.h"
#include "utils/CloudAccess.h"
#include "utils/DatedWrite.h"

QCoro::Task<bool> ProfileDocument::createProfileIfAbsent(UserModel model, bool keepTypedName)
{
    cloud::Database *db = database();
    const cloud::DocumentReference ref = db->doc(QStringLiteral("users/") + model.userId);
    const QVariantMap data = model.toFirestore();
    // A profile without its creation moment cannot be read, ever after.
    datedwrite::require(QStringLiteral("The profile"), data, {}, {QStringLiteral("createdAt")});
    const QString name = model.name;
    const auto createIfAbsent = [ref, data, name, keepTypedName](cloud::Transaction &tx) -> QCoro::Task<bool> {
        auto read = tx.get(ref);
        const cloud::DocumentSnapshot snap = co_await read;
        if (!snap.exists()) {
            tx.set(ref, data);
            co_return true;
        }
        // The other creator came first: a name typed at sign-up still
        // replaces its empty one.
        if (keepTypedName && !name.isEmpty()) {
            const QVariant stored = snap.get(QStringLiteral("name"));
            if (cloud::valueType(stored) != cloud::ValueType::Text || stored.toString().isEmpty())
                tx.update(ref, {{QStringLiteral("name"), name}});
        }
        co_return false;
    };
    auto transaction = db->runTransaction(createIfAbsent);
    const bool created = co_await transaction;
    // The device is tied to the account as soon as its profile exists.
    if (created) PushService::login(model.userId);
    co_return created;
}
