/*
 * Stateless rules of the questionnaire, turning answers, ruler and slider positions and catalogue
 * documents into stored values, translation keys and picks. Nothing is shared between calls except
 * a compiled pattern and the list of goals, both static and read-only. The page states and the
 * flow call these directly, and recipe and exercise documents pass through the pick functions
 * before any view sees them.
 */
#include "screens/onboarding/OnboardingRules.h"

#include "utils/NutritionCalculator.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <stdexcept>

namespace onb {

QString genderValue(const QString &key)
{
    return key == QLatin1String("gender.male") ? QStringLiteral("male") : QStringLiteral("female");
}

std::optional<int> rulerWeight(double offset)
{
    // Adding 0.5 before flooring picks the nearest slot. Offset 36 gives 1.5+0.5, floored to 2, so
    // 32 kg; 35.9 gives 31 kg. Offset -12 still reads 30 kg, while -13 gives 29, which is out of
    // range.
    const int w = int(std::floor(offset / kRulerSlot + 0.5)) + kRulerMin; // a half rounds up
    if (w < kRulerMin || w > kRulerMax) return std::nullopt;
    return w;
}

double rulerOffset(int weight, double maxOffset)
{
    // std::clamp needs its lower bound not above the upper one, so a negative maxOffset is raised
    // to 0 first. Weight 70 maps to 40×24 = 960 px, capped at maxOffset; weights under 30 map to
    // 0.
    return std::clamp((weight - kRulerMin) * kRulerSlot, 0.0, std::max(0.0, maxOffset));
}

// Formatting to one decimal and parsing back gives the number the slider label shows, so the
// verdict bands compare against what the user sees.
double roundSpeed(double value) { return QString::number(value, 'f', 1).toDouble(); }

QString speedVerdict(bool losing, double speed)
{
    const double s = roundSpeed(speed);
    // The bands include their ends: losing is ideal from 0.5 to 1.2 kg a week and gaining from 0.2
    // to 0.5. For example, losing 1.3 gives the fast-loss key, and gaining 0.1 gives the slow key.
    const double low = losing ? 0.5 : 0.2, high = losing ? 1.2 : 0.5;
    if (s < low) return QStringLiteral("onboarding.speed_slow");
    if (s > high) return losing ? QStringLiteral("onboarding.speed_fast_skin") : QStringLiteral("onboarding.speed_fast_fat");
    return QStringLiteral("onboarding.speed_ideal");
}

QList<int> birthYears(int currentYear)
{
    QList<int> years;
    // Gives 100 years, from currentYear-14 down to currentYear-113 inclusive.
    for (int y = currentYear - 14; y >= currentYear - 113; --y) years.append(y);
    return years;
}

QDateTime birthDate(int year, int month, int day, const QTimeZone &zone)
{
    // Starting from the 1st and adding day-1 days lets an out-of-range day roll over. Day 31 in a
    // 30-day month lands on the next month's 1st, and day 0 lands on the previous month's last
    // day.
    const QDate date = QDate(year, month, 1).addDays(day - 1);
    return date.startOfDay(zone);
}

QStringList workoutSteps(const QString &place)
{
    QStringList steps{QStringLiteral("place")};
    // Only "home" adds the equipment step, so home has four steps and every other place has three.
    if (place == QLatin1String("home")) steps.append(QStringLiteral("equipment"));
    steps << QStringLiteral("split") << QStringLiteral("level");
    return steps;
}

double workoutProgress(int index, int stepCount)
{
    // The bar moves from 0.84 to 0.89 across the steps. The clamp keeps the divisor at least 1 for
    // a single step. For index 2 of 4 steps, 0.84 + 0.1/3 ≈ 0.873.
    const int d = std::clamp(stepCount - 1, 1, 99);
    return 0.84 + 0.05 * index / d;
}

std::pair<int, int> setsReps(const QString &level)
{
    // Any level other than advanced or intermediate, including "beginner", gets 3 sets of 12.
    if (level == QLatin1String("advanced")) return {4, 8};
    if (level == QLatin1String("intermediate")) return {4, 10};
    return {3, 12};
}

QList<PlanExercise> firstDayExercises(const QStringList &exerciseIds, const QString &level)
{
    const auto [sets, reps] = setsReps(level);
    QList<PlanExercise> day;
    for (const QString &id : exerciseIds) {
        PlanExercise e;
        // Orders are 1-based and follow the order of the given ids.
        e.order = int(day.size()) + 1;
        e.exerciseId = id;
        e.targetSets = sets;
        e.targetReps = QString::number(reps);
        day.append(e);
    }
    return day;
}

QString focusKey(const QString &split)
{
    // Any split other than ppl or upper_lower, including "auto", shows the full-body label.
    if (split == QLatin1String("ppl")) return QStringLiteral("onboarding.split_ppl");
    if (split == QLatin1String("upper_lower")) return QStringLiteral("onboarding.split_upper_lower");
    return QStringLiteral("onboarding.split_full_body");
}

namespace {
bool placeOk(const ExerciseModel &e, const QString &place, bool bodyweightOnly)
{
    // Bodyweight-only overrides the place. Home otherwise also accepts home and either locations.
    // Any other place accepts gym, either or an unset location.
    if (bodyweightOnly) return e.isBodyweightOnly;
    if (place == QLatin1String("home"))
        return e.isBodyweightOnly || e.location == QLatin1String("home") || e.location == QLatin1String("either");
    return e.location == QLatin1String("gym") || e.location == QLatin1String("either") || e.location.isEmpty();
}
} // namespace

QList<ExerciseModel> pickTeaser(const QList<ExerciseModel> &all, const QString &place, bool bodyweightOnly,
                                bool english)
{
    constexpr int kDay = 5;
    QList<ExerciseModel> suitable;
    for (const ExerciseModel &e : all)
        if (placeOk(e, place, bodyweightOnly)) suitable.append(e);
    // When fewer than five exercises suit, the whole catalogue becomes the pool, so unsuitable
    // exercises can fill the day.
    const QList<ExerciseModel> &pool = suitable.size() < kDay ? all : suitable;

    QList<int> taken;
    QSet<QString> muscles;
    // First pass: takes the first exercise of each distinct primary muscle in pool order. An
    // exercise without a muscle counts under its own id, so it is never skipped as a duplicate.
    for (int i = 0; i < pool.size() && taken.size() < kDay; ++i) {
        QString muscle = pool[i].primaryMuscle(english);
        if (muscle.isEmpty()) muscle = pool[i].id;
        if (muscles.contains(muscle)) continue;
        muscles.insert(muscle);
        taken.append(i);
    }
    // Second pass: fills the free slots with skipped exercises in pool order. The result holds
    // min(5, pool size) exercises, with the distinct-muscle picks first.
    for (int i = 0; i < pool.size() && taken.size() < kDay; ++i)
        if (!taken.contains(i)) taken.append(i);
    QList<ExerciseModel> out;
    for (int i : taken) out.append(pool[i]);
    return out;
}

QString teaserMuscle(const ExerciseModel &e, bool english)
{
    // The pattern is compiled once and accepts only lowercase keys.
    static const QRegularExpression key(QStringLiteral("^[a-z0-9_]+$"));
    const QString muscle = e.primaryMuscle(english);
    // A muscle that is not a key is already display text and is shown as it is.
    if (!key.match(muscle).hasMatch()) return muscle;
    const QStringList labels = e.muscleLabels(english);
    // The label is taken from the same position in the labels list as the key holds in the
    // exercise's muscles list.
    const qsizetype at = e.muscles.indexOf(muscle);
    if (at >= 0 && at < labels.size() && !labels.at(at).isEmpty()) return labels.at(at);
    QString spelled = muscle;
    spelled.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Replaces underscores and capitalises the first letter, so "chest" shows "Chest". The pattern
    // guarantees at least one character.
    spelled[0] = spelled[0].toUpper();
    return spelled;
}

namespace {
QString textField(const QVariantMap &doc, const char *field)
{
    const QVariant v = doc.value(QLatin1String(field));
    // An absent or null field reads as empty. Any non-string type throws, which aborts the whole
    // pick.
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() != QMetaType::QString) throw std::runtime_error(std::string("unexpected type of ") + field);
    return v.toString();
}
} // namespace

QList<RecipeCard> pickRecipes(const QList<QVariantMap> &docs, bool english)
{
    QList<RecipeCard> cards;
    for (const QVariantMap &doc : docs) {
        // Stops at kShowcaseCards (5) cards. Skipped documents do not count toward the limit.
        if (cards.size() >= kShowcaseCards) break;
        QString image = textField(doc, "cover_image_url");
        // An empty cover falls back to the first entry of image_urls. A missing or empty list
        // leaves the image empty, and the document is skipped.
        if (image.isEmpty()) {
            const QVariant urls = doc.value(QStringLiteral("image_urls"));
            if (urls.typeId() == QMetaType::QVariantList && !urls.toList().isEmpty()) {
                const QVariant first = urls.toList().constFirst();
                if (first.typeId() != QMetaType::QString) throw std::runtime_error("unexpected type of image_urls");
                image = first.toString();
            }
        }
        if (image.isEmpty()) continue;
        const QString en = textField(doc, "name"), ar = textField(doc, "name_ar");
        // Uses the name in the app's language, else the other one. A document with neither is
        // skipped.
        const QString name = english ? (en.isEmpty() ? ar : en) : (ar.isEmpty() ? en : ar);
        if (name.isEmpty()) continue;
        RecipeCard card{name, image, std::nullopt};
        const QVariant cal = doc.value(QStringLiteral("calories"));
        if (cal.isValid() && !cal.isNull()) {
            bool ok = false;
            const double kcal = cal.toDouble(&ok);
            if (!ok || cal.typeId() == QMetaType::QString) throw std::runtime_error("unexpected type of calories");
            card.calories = nutrition::roundHalfAway(kcal);
        }
        cards.append(card);
    }
    return cards;
}

bool isKnownGoal(const QString &goal)
{
    static const QStringList goals{QStringLiteral("fashion"), QStringLiteral("confidence"),
                                   QStringLiteral("role_model"), QStringLiteral("fitness"), QStringLiteral("health")};
    // The five goals with their own texts; any other value, including empty, is unknown.
    return goals.contains(goal);
}

QString goalKey(const QString &family, const QString &goal)
{
    // Example: family "onboarding.pledge_" with goal "health" gives "onboarding.pledge_health"; an
    // unknown goal gives "onboarding.pledge_default".
    return family + (isKnownGoal(goal) ? goal : QStringLiteral("default"));
}

} // namespace onb
