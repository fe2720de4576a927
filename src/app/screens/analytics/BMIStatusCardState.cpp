/*
 * Holds the profile's body mass index for the card and derives the category, color and gauge from
 * it on demand through the analytics functions. setUser connects profileChanged to _update, which
 * recomputes the index and emits changed only when it differs, so every bound property refreshes
 * together.
 */
#include "BMIStatusCardState.h"

#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/Repoint.h"

BMIStatusCardState::BMIStatusCardState(QObject *parent) : QObject(parent) { _update(); }

void BMIStatusCardState::setUser(UserController *user)
{
    if (!repoint(m_user, user, this)) return;
    if (user) connect(user, &UserController::profileChanged, this, &BMIStatusCardState::_update);
    _update();
}

void BMIStatusCardState::_update()
{
    const double bmi = analytics::calculateBMI(m_user ? m_user->userModel() : std::nullopt);
    if (bmi == m_bmi) return;
    m_bmi = bmi;
    emit changed();
}

QString BMIStatusCardState::categoryName() const
{
    // A BMI of 0, as without a profile, lies below every range and so names the first category.
    return AppTranslations::tr(analytics::bmiCategories().at(analytics::getBMICategory(m_bmi)).nameKey);
}

QColor BMIStatusCardState::categoryColor() const
{
    return analytics::bmiCategories().at(analytics::getBMICategory(m_bmi)).color;
}

QVariantList BMIStatusCardState::gaugeColors() const
{
    QVariantList out;
    for (const auto &c : analytics::bmiCategories()) out.append(c.color);
    return out;
}

QVariantList BMIStatusCardState::categories() const
{
    // Translated on the first call and kept afterwards; later calls return the same list.
    if (m_categories.isEmpty()) {
        const QString andAbove = AppTranslations::tr(QStringLiteral("analytics.bmiAndAbove"));
        for (const auto &c : analytics::bmiCategories())
            m_categories.append(QVariantMap{
                {"name", AppTranslations::tr(c.nameKey)},
                {"color", c.color},
                {"emoji", c.emoji},
                {"description", AppTranslations::tr(c.descriptionKey)},
                {"range", AppTranslations::tr(QStringLiteral("analytics.bmiRange"),
                                              {{"range", analytics::bmiRangeText(c.range, andAbove)}})},
            });
    }
    return m_categories;
}

int BMIStatusCardState::showExplanation()
{
    // The dialog gets the current value text and the category list; the dialog's int result is
    // returned to the caller.
    return Navigator::instance()->showDialog(
        QString::fromLatin1(dialogSource),
        {{"valueText", AppTranslations::tr(QStringLiteral("analytics.bmiValue"), {{"value", valueText()}})},
         {"categories", categories()}});
}
