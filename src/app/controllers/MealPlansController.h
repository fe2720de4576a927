#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/RecipeModel.h"

#include <QMap>
#include <optional>

// The signed-in user's meal plan days (`meal_plans`), followed live and kept
// by day key.
class MealPlansController : public SignInAwareController {
    Q_OBJECT
public:
    explicit MealPlansController(QObject *parent = nullptr) : SignInAwareController(parent) {}
    ~MealPlansController() override;
    void onClose() override;

    const QMap<QString, MealPlanDay> &days() const { return m_days; }
    // Day key to day; a later document of the same date replaces an earlier
    // one, a document without a date is left out.
    static QMap<QString, MealPlanDay> daysOf(const cloud::QuerySnapshot &snapshot);

signals:
    void daysChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _initStream(const QString &uid);
    void _cancel();

    QMap<QString, MealPlanDay> m_days;
    std::optional<cloud::ListenerRegistration> m_sub;
    quint64 m_generation = 0;
};
