/*
 * Keeps the goals editor's fields as typed strings and keeps them consistent. Calorie and macro
 * edits feed each other through the stored protein/carbs/fat shares. Target-weight and
 * weekly-change edits set the losing direction and mark the plan pending. Activity and diet
 * choices are written to the profile at once. _recalculatePlan fills the fields from
 * UserController::calculateNutrition, and _saveChanges validates the fields and then writes six of
 * them one by one. m_guard marks field updates made in code, and every flag goes through setFlag
 * so flagsChanged fires only on a real change.
 */
#include "EditGoalsScreenState.h"

#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "screens/settings/SettingsScreenState.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <QLocale>
#include <algorithm>

namespace {
QString text(const char *key, const QVariantMap &params = {})
{
    return AppTranslations::tr(QString::fromLatin1(key), params);
}
std::optional<double> readDecimal(const QString &s)
{
    // The C locale makes "72.5" parse and "72,5" fail. Empty or unparseable text gives nullopt.
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
std::optional<int> readWhole(const QString &s)
{
    // Base 10 only: "12.5", "" and "abc" all give nullopt.
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
QString oneDecimal(double v) { return QString::number(v, 'f', 1); }
qint64 roundAway(double v) { return numfmt::roundHalfAwayFromZero(v); }
// ok picks the success or the error background. The title and message are translation keys
// resolved through text().
void toast(bool ok, const char *titleKey, const char *messageKey, const QVariantMap &params = {}, int durationMs = 3000)
{
    AppToast::Options o;
    o.backgroundColor = ok ? QColor(0x10B981) : QColor(0xEF4444);
    o.colorText = Qt::white;
    o.durationMs = durationMs;
    AppToast::show(text(titleKey), text(messageKey, params), o);
}
} // namespace

QString EditGoalsScreenState::validateTargetWeight(const QString &s)
{
    const std::optional<double> v = readDecimal(s);
    // Empty or non-numeric text shows no message here. _saveChanges rejects empty text through its
    // fill-all-fields check, and non-numeric text through the parse that follows it.
    if (!v) return {};
    // Both bounds are inclusive: 30 and 300 pass, 29.9 and 300.1 fail.
    if (*v < 30) return text("settings.min_target_weight");
    if (*v > 300) return text("settings.max_target_weight");
    return {};
}

QString EditGoalsScreenState::validateMacro(Macro macro, const QString &s)
{
    const std::optional<int> v = readWhole(s);
    if (!v) return {};
    if (*v < 0) return text("settings.cannot_be_negative");
    switch (macro) {
    // The maximum itself passes: 400 g protein is accepted, 401 g is refused.
    case Macro::Protein: return *v > 400 ? text("settings.max_protein") : QString();
    case Macro::Carbs: return *v > 800 ? text("settings.max_carbs") : QString();
    case Macro::Fat: return *v > 200 ? text("settings.max_fat") : QString();
    }
    return {};
}

bool EditGoalsScreenState::validateMacros(int protein, int carbs, int fat)
{
    // Strictly below: 100 g protein, 300 g carbs and 100 g fat give 400 + 1200 + 900 = 2500 and
    // are valid, while a total of exactly 10000 is not.
    return 4 * protein + 4 * carbs + 9 * fat < 10000;
}

EditGoalsScreenState::EditGoalsScreenState(QObject *parent) : QObject(parent) {}

EditGoalsScreenState::EditGoalsScreenState(UserController *user, QObject *parent) : QObject(parent) { setUser(user); }

void EditGoalsScreenState::setUser(UserController *user)
{
    if (m_user == user) return;
    // Drops the connection to the previous controller so that its profileChanged is no longer
    // forwarded here.
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (m_user) connect(m_user, &UserController::profileChanged, this, &EditGoalsScreenState::profileChanged);
    // Reloads every field from the new profile. With no profile, the fields keep their previous
    // text.
    _initializeFields();
    emit fieldsChanged();
    emit profileChanged();
}

void EditGoalsScreenState::_initializeFields()
{
    if (!m_user || !m_user->userModel()) return;
    const UserModel &p = *m_user->userModel();
    m_targetWeight = p.targetWeight ? SettingsScreenState::decimalText(*p.targetWeight) : QString();
    m_calories = QString::number(p.dailyCalories);
    m_protein = QString::number(p.dailyProtein);
    m_carbs = QString::number(p.dailyCarbs);
    m_fat = QString::number(p.dailyFat);
    // Shares come from the stored goals. For example, 150 g protein in 2000 kcal gives 4 × 150 /
    // 2000 = 0.3. With zero calories, the previous shares stay, which are the defaults on first
    // load.
    if (p.dailyCalories > 0) {
        m_shares[0] = 4.0 * p.dailyProtein / p.dailyCalories;
        m_shares[1] = 4.0 * p.dailyCarbs / p.dailyCalories;
        m_shares[2] = 9.0 * p.dailyFat / p.dailyCalories;
    }
    // Only the size of the weekly change is kept; its sign comes from m_losing. A missing value
    // starts at "0.4".
    m_weeklyChange = p.weightChangePerWeek ? oneDecimal(std::abs(*p.weightChangePerWeek)) : QStringLiteral("0.4");
    _updateWeightDirection();
}

double EditGoalsScreenState::sliderValue() const { return readDecimal(m_weeklyChange).value_or(0.4); }

bool EditGoalsScreenState::macrosValid() const
{
    // Unparseable macro text counts as 0 grams in this check.
    return validateMacros(readWhole(m_protein).value_or(0), readWhole(m_carbs).value_or(0), readWhole(m_fat).value_or(0));
}

QString EditGoalsScreenState::activityLevel() const
{
    const QString level = m_user && m_user->userModel() ? m_user->userModel()->activityLevelText() : QString();
    // An empty activity level reads as "0", matching the fallback that _recalculatePlan uses.
    return level.isEmpty() ? QStringLiteral("0") : level;
}

QString EditGoalsScreenState::dietPreference() const
{
    const QString diet = m_user && m_user->userModel() ? m_user->userModel()->dietPreferenceText() : QString();
    return diet.isEmpty() ? QStringLiteral("classic") : diet;
}

void EditGoalsScreenState::setTargetWeight(const QString &s)
{
    m_targetWeight = s;
    // A new target can flip the direction, which re-clamps the weekly change to the new range.
    _updateWeightDirection();
    _markPlanForUpdate();
    emit fieldsChanged();
}

void EditGoalsScreenState::touchTargetWeight() { _markPlanForUpdate(); }

void EditGoalsScreenState::setWeeklyFromSlider(double value)
{
    // Stored with one decimal, so 0.46 becomes "0.5". This path does not clamp the value.
    m_weeklyChange = oneDecimal(value);
    _markPlanForUpdate();
    emit fieldsChanged();
}

void EditGoalsScreenState::setCalories(const QString &s)
{
    m_calories = s;
    // Outside calories mode, typing calories leaves the macros and shares as they are.
    if (m_caloriesMode && !m_guard) _updateMacrosFromCalories();
    emit fieldsChanged();
}

void EditGoalsScreenState::setMacro(QString &field, const QString &s)
{
    field = s;
    // Every macro edit recomputes calories and shares, in either mode.
    if (!m_guard) _updateCaloriesFromMacros();
    emit fieldsChanged();
}

void EditGoalsScreenState::toggleMode()
{
    m_caloriesMode = !m_caloriesMode;
    // Leaving calories mode makes the calories match the current macros again.
    if (!m_caloriesMode) _updateCaloriesFromMacros();
    emit fieldsChanged();
}

void EditGoalsScreenState::_updateWeightDirection()
{
    const double current = m_user && m_user->userModel() ? m_user->userModel()->currentWeightValue() : 0;
    // Empty or unparseable target text counts as equal to the current weight, so the direction
    // becomes gaining. With no profile, the current weight is 0.
    const double target = readDecimal(m_targetWeight).value_or(current);
    m_losing = current > target;
    const double weekly = readDecimal(m_weeklyChange).value_or(0.4);
    // Losing allows 0.1 to 1.5 and gaining allows 0.1 to 0.8. For example, 2.0 while losing
    // becomes "1.5", and 0.05 becomes "0.1".
    m_weeklyChange = oneDecimal(std::clamp(weekly, 0.1, m_losing ? 1.5 : 0.8));
}

void EditGoalsScreenState::_markPlanForUpdate() { setFlag(m_planPending, true); }

void EditGoalsScreenState::_updateMacrosFromCalories()
{
    // Calories are split by share, then turned into grams. At 2000 kcal with shares 0.3/0.45/0.25
    // this gives protein 600/4 = 150, carbs 900/4 = 225, and fat 500/9 = 55.6, rounded to 56.
    // Those grams add up to 2004 kcal, so the macros can drift slightly from the typed calories.
    const int k = readWhole(m_calories).value_or(0);
    m_guard = true;
    m_protein = QString::number(roundAway(roundAway(k * m_shares[0]) / 4.0));
    m_carbs = QString::number(roundAway(roundAway(k * m_shares[1]) / 4.0));
    m_fat = QString::number(roundAway(roundAway(k * m_shares[2]) / 9.0));
    m_guard = false;
}

void EditGoalsScreenState::_updateCaloriesFromMacros()
{
    const int p = readWhole(m_protein).value_or(0);
    const int c = readWhole(m_carbs).value_or(0);
    const int f = readWhole(m_fat).value_or(0);
    const int k = 4 * p + 4 * c + 9 * f;
    // A zero total keeps the old shares and avoids dividing by zero. The calories field still
    // becomes "0".
    if (k > 0) {
        m_shares[0] = 4.0 * p / k;
        m_shares[1] = 4.0 * c / k;
        m_shares[2] = 9.0 * f / k;
    }
    m_calories = QString::number(k);
}

void EditGoalsScreenState::setFlag(bool &flag, bool value)
{
    if (flag == value) return;
    flag = value;
    emit flagsChanged();
}

void EditGoalsScreenState::chooseActivity(const QString &level)
{
    // writeChoice is not awaited: the plan is marked pending at once, whatever the outcome of the
    // write.
    writeChoice(QString::fromLatin1("activityLevel"), level);
    _markPlanForUpdate();
}

void EditGoalsScreenState::chooseDiet(const QString &diet)
{
    writeChoice(QString::fromLatin1("dietPreference"), diet);
    _markPlanForUpdate();
}

QCoro::Task<void> EditGoalsScreenState::writeChoice(QString field, QString value)
{
    // After the await, only a toast is shown and this object is not touched again, so the
    // controller is held in a local guarded pointer.
    QPointer<UserController> user = m_user;
    if (!user) co_return;
    auto writing = user->updateFieldReporting(field, value);
    const bool written = co_await writing;
    // A failed write is only reported; the choice is not rolled back here.
    if (!written) toast(false, "common.error", "settings.changes_save_error");
}

QCoro::Task<void> EditGoalsScreenState::_recalculatePlan()
{
    // Does nothing unless a change is pending and a profile is loaded.
    if (!m_planPending || !m_user || !m_user->userModel()) co_return;
    setFlag(m_recalculating, true);
    try {
        const std::optional<double> weekly = readDecimal(m_weeklyChange);
        const std::optional<double> target = readDecimal(m_targetWeight);
        // Non-numeric input leads to the error toast and leaves the plan pending.
        if (!weekly || !target) throw std::runtime_error("target weight or weekly change is not a number");
        const UserModel &p = *m_user->userModel();
        // A missing activity level is sent as "0" and a missing birth date as Clock::now(). The
        // weekly change is sent negative when losing.
        const nutrition::Targets t = m_user->calculateNutrition(
            std::optional<QString>(p.activityLevel.value_or(QString::fromLatin1("0"))),
            std::optional<QDateTime>(p.birthDate.value_or(Clock::now())), std::optional<QString>(p.genderText()),
            p.currentWeightValue(), p.heightValue(), *target, m_losing ? -*weekly : *weekly);
        // The fields are assigned directly, not through their setters, with m_guard set while they
        // change.
        m_guard = true;
        m_calories = QString::number(t.calories);
        m_protein = QString::number(t.protein);
        m_carbs = QString::number(t.carbs);
        m_fat = QString::number(t.fat);
        m_guard = false;
        // Shares are taken from the result only when it has at least 1 kcal.
        if (t.calories >= 1) {
            m_shares[0] = 4.0 * t.protein / t.calories;
            m_shares[1] = 4.0 * t.carbs / t.calories;
            m_shares[2] = 9.0 * t.fat / t.calories;
        }
        emit fieldsChanged();
        // The pending flag is cleared only after a successful calculation.
        setFlag(m_planPending, false);
        toast(true, "common.done", "settings.recalculated_success", {}, 2000);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1("Error recalculating: ") + errorText(e);
        toast(false, "common.error", "settings.recalculate_error");
    }
    // Cleared on both the success and the error path.
    setFlag(m_recalculating, false);
    co_return;
}

QCoro::Task<bool> EditGoalsScreenState::_saveChanges()
{
    // Writes are awaited, so this object and the controller are both held through guarded
    // pointers.
    QPointer<EditGoalsScreenState> self(this);
    QPointer<UserController> user = m_user;
    setFlag(m_saving, true);
    bool done = false;
    try {
        // Checks run in order: target range, then macro limits, then empty fields. Only the first
        // failure is reported, and nothing is written.
        const QString targetError = validateTargetWeight(m_targetWeight);
        if (!targetError.isEmpty()) {
            toast(false, "common.error", "settings.target_weight_error", {{"error", targetError}});
        } else if (!proteinError().isEmpty() || !carbsError().isEmpty() || !fatError().isEmpty()) {
            toast(false, "common.error", "settings.fix_macros");
        } else if (m_targetWeight.isEmpty() || m_calories.isEmpty() || m_protein.isEmpty() || m_carbs.isEmpty() ||
                   m_fat.isEmpty()) {
            toast(false, "common.error", "settings.fill_all_fields");
        } else {
            const std::optional<double> weekly = readDecimal(m_weeklyChange);
            const std::optional<double> target = readDecimal(m_targetWeight);
            const std::optional<int> calories = readWhole(m_calories), protein = readWhole(m_protein),
                                     carbs = readWhole(m_carbs), fat = readWhole(m_fat);
            // A non-numeric field, or a lost controller, lands in the catch below and gives the
            // save-error toast.
            if (!weekly || !target || !calories || !protein || !carbs || !fat || !user)
                throw std::runtime_error("a field is not a number");
            const QList<QPair<QString, QVariant>> writes{
                {QString::fromLatin1("targetWeight"), *target},
                {QString::fromLatin1("weightChangePerWeek"), m_losing ? -*weekly : *weekly},
                {QString::fromLatin1("dailyCalories"), *calories},
                {QString::fromLatin1("dailyProtein"), *protein},
                {QString::fromLatin1("dailyCarbs"), *carbs},
                {QString::fromLatin1("dailyFat"), *fat}};
            // In order, each awaited; a failed write stops the rest and is told.
            for (const auto &[field, value] : writes) {
                // The controller can disappear between two awaited writes.
                if (!user) throw std::runtime_error("signed out");
                auto writing = user->updateFieldReporting(field, value);
                const bool written = co_await writing;
                // Stops at the first failed write. Fields written before it stay written.
                if (!written) throw std::runtime_error(("writing " + field).toStdString());
            }
            // done stays true even if this object was destroyed during the writes; only the saved
            // signal is skipped.
            done = true;
            if (self) emit self->saved();
            toast(true, "common.done", "settings.changes_saved_success");
        }
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1("Error saving goals: ") + errorText(e);
        toast(false, "common.error", "settings.changes_save_error");
    }
    // Cleared only while the object still exists, on every path.
    if (self) self->setFlag(self->m_saving, false);
    co_return done;
}
