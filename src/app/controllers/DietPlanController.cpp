/*
 * Computes the daily calorie and macro targets from the questionnaire's answers, stores each in
 * the profile, and keeps them for the reveal. The calculation first checks that every needed
 * answer is present in the raw profile document, because the typed model reads an absent number as
 * 0. A single target can later be replaced from the keypad. Both coroutines guard against the
 * controller being destroyed while a write is awaited.
 */
#include "controllers/DietPlanController.h"

#include "controllers/UserController.h"
#include "translations/AppTranslations.h"
#include "utils/NutritionCalculator.h"
#include "services/AppToast.h"

#include "facility/LogCategories.h"

namespace {

// An answer the questionnaire should have stored is absent.
class MissingAnswer : public std::runtime_error {
public:
    // The field is named in the message, so the error reads "Missing answer: birthDate".
    explicit MissingAnswer(const char *field) : std::runtime_error(std::string("Missing answer: ") + field) {}
};

// The order matches the Target enum, so kTargetFields[target] and the loop index i pick the same
// field.
const char *const kTargetFields[] = {"dailyCalories", "dailyProtein", "dailyCarbs", "dailyFat"};

// The profile record reads a missing number as 0: presence is asked of the
// document itself.
bool answered(const QVariantMap &raw, const char *field)
{
    const QVariant v = raw.value(QLatin1String(field));
    if (!v.isValid() || v.isNull()) return false;
    // An empty string counts as unanswered, but any other value counts as answered, including the
    // number 0.
    return v.typeId() != QMetaType::QString || !v.toString().isEmpty();
}

} // namespace

DietPlanController::DietPlanController(UserController *user, QObject *parent) : QObject(parent), m_user(user) {}

UserController *DietPlanController::user() const { return m_user; }

void DietPlanController::fail(const QString &message)
{
    m_error = message;
    qCWarning(lcProfile).noquote() << QStringLiteral("Error calculating nutrition: ") + message;
}

QCoro::Task<void> DietPlanController::calculateAndUpdateNutrition()
{
    // The controller can be destroyed while a write is awaited; self is checked after each
    // co_await before members are touched.
    QPointer<DietPlanController> self(this);
    m_isLoading = true;
    m_error.clear();
    emit changed();
    try {
        UserController *users = user();
        const std::optional<UserModel> profile = users ? users->userModel() : std::nullopt;
        if (!profile) throw std::runtime_error("User not found");
        // A missing answer would be computed as 0 kg, 0 cm or age 0: refused,
        // like the recalculation of the settings.
        const QVariantMap raw = users->profile();
        for (const char *field : {"activityLevel", "birthDate", "gender", "currentWeight", "height", "targetWeight",
                                  "weightChangePerWeek"})
            if (!answered(raw, field)) throw MissingAnswer(field);
        // The date can be present in the document yet fail to parse, which also counts as a
        // missing birthDate.
        if (!profile->birthDate || !profile->birthDate->isValid()) throw MissingAnswer("birthDate");

        const nutrition::Targets t = users->calculateNutrition(
            profile->activityLevel, profile->birthDate, profile->gender, *profile->currentWeight, *profile->height,
            *profile->targetWeight, *profile->weightChangePerWeek);
        m_calories = t.calories;
        m_protein = t.protein;
        m_carbs = t.carbs;
        m_fat = t.fat;
        // An invalid date is kept as none, so targetDateValue then returns an empty QDateTime.
        m_targetDate = t.targetDate.isValid() ? std::optional<QDateTime>(t.targetDate) : std::nullopt;
        m_totalWeightChange = t.totalWeightChange;
        // The reveal sees the new targets while they are still being written; a later failure
        // leaves them shown but sets error.
        emit changed();

        const int values[] = {t.calories, t.protein, t.carbs, t.fat};
        for (int i = 0; i < 4; ++i) {
            const QString field = QString::fromLatin1(kTargetFields[i]);
            auto write = users->updateFieldReporting(field, QVariant(qint64(values[i])));
            // Writes run one at a time in the order of kTargetFields; targets written before a
            // failure stay stored.
            const bool written = co_await write;
            if (!self) co_return;
            // The reveal must not show targets the profile does not hold.
            if (!written) throw std::runtime_error(("Could not store " + field).toStdString());
            // The user controller may be gone after the suspension, so it is fetched again rather
            // than reused.
            users = user();
            if (!users) throw std::runtime_error("User not found");
        }
    } catch (const std::exception &e) {
        // Every throw in the try block ends here, so the coroutine never throws to its caller.
        if (self) self->fail(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;
    // Reached on success and on a caught failure alike, so isLoading always ends false unless the
    // controller was destroyed.
    m_isLoading = false;
    emit changed();
}

bool DietPlanController::isLosing() const
{
    UserController *users = user();
    if (!users || !users->userModel()) return false;
    const QVariantMap raw = users->profile();
    // Without both weights the answer is false, not a comparison against 0; otherwise current 80
    // and target 70 gives true, and equal weights give false.
    if (!answered(raw, "currentWeight") || !answered(raw, "targetWeight")) return false;
    const UserModel &p = *users->userModel();
    return p.targetWeightValue() < p.currentWeightValue();
}

QString DietPlanController::weightGoalText(double totalWeightChange, const std::optional<QDateTime> &targetDate,
                                           const QString &language)
{
    // "dd MMMM, yyyy" with the month named in the language and the digits 0 to 9
    // the rest of the app shows: Qt's Arabic locale would write Arabic-Indic
    // digits beside the weight's.
    const QLocale locale(language.isEmpty() ? QStringLiteral("ar") : language);
    QString date;
    if (targetDate) {
        const QDate day = targetDate->date();
        // arg with width 2 and fill '0' pads the day, so 5 becomes "05", and the year's digits
        // come from arg rather than the locale.
        date = QStringLiteral("%1 %2, %3")
                   .arg(day.day(), 2, 10, QLatin1Char('0'))
                   .arg(locale.monthName(day.month()))
                   .arg(day.year());
    }
    return AppTranslations::tr(QStringLiteral("onboarding.weight_goal_by_date"),
                               {{QStringLiteral("weight"), QString::number(qAbs(totalWeightChange), 'f', 1)},
                                {QStringLiteral("date"), date}});
}

QString DietPlanController::weightGoalText() const
{
    // With no current locale the language is empty, which weightGoalText turns into "ar".
    const auto locale = AppTranslations::currentLocale();
    return weightGoalText(m_totalWeightChange, m_targetDate,
                          locale ? QLocale::languageToCode(locale->language()) : QString());
}

QCoro::Task<bool> DietPlanController::setTarget(Target target, QString digits)
{
    QPointer<DietPlanController> self(this);
    bool ok = false;
    // Any text that is not a whole number, such as "" or "12a", sets ok to false, and nothing is
    // written.
    const int value = digits.toInt(&ok);
    UserController *users = user();
    bool written = false;
    if (ok && users) {
        auto write = users->updateFieldReporting(QString::fromLatin1(kTargetFields[target]), QVariant(qint64(value)));
        written = co_await write;
    }
    // If the controller was destroyed during the write, the call ends quietly without a toast.
    if (!self) co_return false;
    if (!written) {
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("onboarding.target_not_saved")));
        co_return false;
    }
    // The shown target changes only after a successful write, so a failure leaves the old value
    // displayed.
    int *fields[] = {&m_calories, &m_protein, &m_carbs, &m_fat};
    *fields[target] = value;
    emit changed();
    co_return true;
}
