/*
 * Builds the five widget records from the shared store and derives the texts and figures their
 * views show. Each load reads its keys through WidgetStore, falling back to defaults when a key is
 * missing or there is no store, and then takes isArabic from "lang". Every user-facing text passes
 * through pick, so one flag chooses between the English and Arabic literal. sample gives fixed
 * data for previews. Progress and fraction values are capped at 1, and goals are kept at 1 or
 * above, so ratios never divide by zero.
 */
#include "WidgetRecords.h"

#include "WidgetFormat.h"
#include "WidgetStore.h"

#include <QByteArray>
#include <QVariantMap>

#include <algorithm>

using WidgetStore::readIsArabic;
using WidgetStore::readStoreInt;
using WidgetStore::readStoreText;

namespace {
// Both literals are UTF-8 source text, and the flag alone chooses between them.
QString pick(bool isArabic, const char *english, const char *arabic)
{
    return QString::fromUtf8(isArabic ? arabic : english);
}
// Keeps a goal usable as a divisor: a stored 0 or a negative goal becomes 1.
qint64 atLeastOne(qint64 v) { return v < 1 ? 1 : v; }
} // namespace

// --- calories ---

qint64 NalvoData::difference() const { return over() ? consumed - goal : goal - consumed; }
// The gap is clamped at zero: consumed 2300 against a goal of 2100 gives 0, not -200.
qint64 NalvoData::left() const { return std::max<qint64>(goal - consumed, 0); }

double NalvoData::progress() const
{
    // load already keeps goal at 1 or above, but goal is writable from QML through its MEMBER
    // property, so a zero or negative goal still yields 0 here.
    if (goal < 1) return 0;
    // Sample: 1320 / 2100 ≈ 0.63. Going over the goal stops at 1.0.
    return std::min(double(consumed) / double(goal), 1.0);
}

// difference subtracts in whichever order over() selects, so the figure is never negative. The
// sample gives 2100 − 1320 = 780, and consumed equal to goal gives 0 "left".
QString NalvoData::differenceText() const { return WidgetFormat::formatGroupedInteger(difference()); }

QString NalvoData::statusText() const
{
    // Pairs with differenceText: the same over() test decides both the number and its wording.
    return over() ? pick(isArabic, "kcal over", "سعرة زائدة") : pick(isArabic, "kcal left", "سعرة متبقية");
}

// The inline family never says "over": over the goal it reads 0 left.
QString NalvoData::inlineText() const
{
    return WidgetFormat::formatGroupedInteger(left()) + u' ' + pick(isArabic, "kcal left", "سعرة متبقية");
}

QString NalvoData::macroLine() const
{
    // Sample in Arabic: "بروتين 96 · كارب 150 · دهون 45". Only the consumed grams appear here, not
    // the goals.
    return macroLabel(QStringLiteral("protein")) + u' ' + QString::number(protein) + QStringLiteral(" · ")
         + macroLabel(QStringLiteral("carbs")) + u' ' + QString::number(carbs) + QStringLiteral(" · ")
         + macroLabel(QStringLiteral("fat")) + u' ' + QString::number(fat);
}

QString NalvoData::macroLabel(const QString &macro) const
{
    // Any key other than protein or carbs falls through to the fat label.
    if (macro == QLatin1String("protein")) return pick(isArabic, "Protein", "بروتين");
    if (macro == QLatin1String("carbs")) return pick(isArabic, "Carbs", "كارب");
    return pick(isArabic, "Fat", "دهون");
}

QVariantList NalvoData::macros() const
{
    QVariantList out;
    // The lambda appends to out by reference, so the list order is the call order: protein, carbs,
    // fat.
    const auto add = [&](const char *key, qint64 value, qint64 macroGoal) {
        const QString g = QString::number(macroGoal) + u'g';
        // rest puts the slash on the side facing the value: "/150g" after the value in English,
        // "150g/" in Arabic.
        out.append(QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                               {QStringLiteral("label"), macroLabel(QString::fromLatin1(key))},
                               {QStringLiteral("value"), value},
                               {QStringLiteral("rest"), isArabic ? g + u'/' : u'/' + g},
                               {QStringLiteral("fraction"), macroFraction(value, macroGoal)}});
    };
    add("protein", protein, proteinGoal);
    add("carbs", carbs, carbsGoal);
    add("fat", fat, fatGoal);
    return out;
}

double NalvoData::macroFraction(qint64 value, qint64 macroGoal)
{
    // The goal is floored at 1 here too: 96 of 150 gives 0.64, and 5 against a goal of 0 gives
    // 5/1, capped to 1.0.
    return std::min(double(value) / double(atLeastOne(macroGoal)), 1.0);
}

QString NalvoData::macroFigures(qint64 value, qint64 macroGoal, bool isArabic)
{
    const QString v = QString::number(value), g = QString::number(macroGoal) + u'g';
    // With 96 and 150, English gives "96/150g" and Arabic gives "150g/96".
    return isArabic ? g + u'/' + v : v + u'/' + g;
}

NalvoData NalvoData::sample()
{
    NalvoData d;
    // Fixed preview figures. They put calories under the goal (780 left), so the sample shows the
    // "left" state.
    d.consumed = 1320, d.goal = 2100, d.protein = 96, d.carbs = 150, d.fat = 45;
    d.proteinGoal = 150, d.carbsGoal = 220, d.fatGoal = 65, d.steps = 6240, d.stepsGoal = 10000, d.streak = 5;
    d.isArabic = true;
    return d;
}

NalvoData NalvoData::load(const AppGroupStore *store)
{
    NalvoData d;
    d.consumed = readStoreInt(store, QStringLiteral("caloriesConsumed"), 0);
    // Goals pass through atLeastOne, but the consumed amounts are read as stored, so they can be
    // negative.
    d.goal = atLeastOne(readStoreInt(store, QStringLiteral("calorieGoal"), 2000));
    d.protein = readStoreInt(store, QStringLiteral("protein"), 0);
    d.carbs = readStoreInt(store, QStringLiteral("carbs"), 0);
    d.fat = readStoreInt(store, QStringLiteral("fat"), 0);
    d.proteinGoal = atLeastOne(readStoreInt(store, QStringLiteral("proteinGoal"), 150));
    d.carbsGoal = atLeastOne(readStoreInt(store, QStringLiteral("carbsGoal"), 200));
    d.fatGoal = atLeastOne(readStoreInt(store, QStringLiteral("fatGoal"), 65));
    d.steps = readStoreInt(store, QStringLiteral("steps"), 0);
    d.stepsGoal = atLeastOne(readStoreInt(store, QStringLiteral("stepsGoal"), 10000));
    d.streak = readStoreInt(store, QStringLiteral("streak"), 0);
    d.isArabic = readIsArabic(store);
    return d;
}

// --- workout ---

int WorkoutData::state() const
{
    // The order of the tests decides the state. "rest" is checked first. An empty or "none" type
    // means no plan. Any unrecognised type, not only "workout", ends up as Workout.
    if (type == QLatin1String("rest")) return Rest;
    if (type.isEmpty() || type == QLatin1String("none")) return NoPlan;
    if (type == QLatin1String("cardio")) return Cardio;
    return Workout;
}

QString WorkoutData::iconName() const
{
    switch (state()) {
    // Every name returned here has a drawing in WidgetSymbols.
    case Rest: return QStringLiteral("moon.zzz.fill");
    case NoPlan: return QStringLiteral("calendar.badge.plus");
    case Cardio: return QStringLiteral("figure.run");
    default: return QStringLiteral("dumbbell.fill");
    }
}

QString WorkoutData::topText() const { return pick(isArabic, "Today", "تمرين اليوم"); }

QString WorkoutData::titleText() const
{
    switch (state()) {
    case Rest: return pick(isArabic, "Rest day", "راحة");
    case NoPlan: return pick(isArabic, "No plan", "لا توجد خطة");
    case Cardio:
        if (title.isEmpty()) return pick(isArabic, "Cardio", "كارديو");
        return title;
    // A workout with no title shows the pill text ("Browse plan") as its title, whereas cardio
    // falls back to its own label.
    default: return title.isEmpty() ? pillText() : title;
    }
}

QString WorkoutData::lineText() const
{
    switch (state()) {
    case Rest: return pick(isArabic, "Recover today", "استشفِ اليوم");
    case NoPlan: return pick(isArabic, "Add a workout plan", "أضف خطة تمرين");
    default:
        // Cardio and Workout share this branch. A count of zero or less yields an empty line, not
        // "0 exercises".
        if (exerciseCount <= 0) return {};
        return QString::number(exerciseCount) + pick(isArabic, " exercises", " تمارين");
    }
}

QString WorkoutData::pillText() const { return pick(isArabic, "Browse plan", "استعرض التمارين"); }
// The arrow points the way the language reads: left for Arabic, right for English.
QString WorkoutData::arrowIcon() const { return isArabic ? QStringLiteral("arrow.left") : QStringLiteral("arrow.right"); }

WorkoutData WorkoutData::sample()
{
    WorkoutData d;
    d.type = QStringLiteral("workout");
    // The sample leaves isArabic at its default of true, to match its Arabic title.
    d.title = QStringLiteral("صدر وترايسبس");
    d.exerciseCount = 6;
    return d;
}

WorkoutData WorkoutData::load(const AppGroupStore *store)
{
    WorkoutData d;
    // A missing type reads as "none", which state() maps to NoPlan.
    d.type = readStoreText(store, QStringLiteral("workoutType"), QStringLiteral("none"));
    d.title = readStoreText(store, QStringLiteral("workoutTitle"));
    d.exerciseCount = readStoreInt(store, QStringLiteral("workoutExerciseCount"), 0);
    d.isArabic = readIsArabic(store);
    return d;
}

// --- water ---

double WaterData::progress() const
{
    // The same rule as the calorie progress: 0 for a goal under 1, and at most 1.0 otherwise.
    if (goal < 1) return 0;
    return std::min(double(consumed) / double(goal), 1.0);
}

// The percentage is truncated, not rounded: 1234 of 2500 is 0.4936, which shows as "49%".
QString WaterData::percentText() const { return QString::number(qint64(progress() * 100)) + u'%'; }
QString WaterData::amountText() const { return WidgetFormat::litersText(consumed); }

QString WaterData::goalText() const
{
    const QString liters = WidgetFormat::litersText(goal);
    // The Arabic form puts the unit as a separate word after the figure. The English form appends
    // "L" directly.
    return isArabic ? QStringLiteral("من ") + liters + QStringLiteral(" لتر") : QStringLiteral("of ") + liters + u'L';
}

QString WaterData::headerText() const { return pick(isArabic, "Water", "الماء"); }

WaterData WaterData::sample()
{
    WaterData d;
    d.consumed = 1500;
    d.goal = 2500;
    return d;
}

WaterData WaterData::load(const AppGroupStore *store, const QDateTime &now)
{
    WaterData d;
    // A total saved on another day is ignored, so the widget shows 0 until the app writes today's
    // date.
    if (readStoreText(store, QStringLiteral("waterDate")) == WidgetFormat::todayKey(now))
        d.consumed = readStoreInt(store, QStringLiteral("waterConsumedMl"), 0);
    d.goal = readStoreInt(store, QStringLiteral("waterGoal"), 2500);
    // Unlike the other goals, which become 1, a non-positive water goal falls back to the full
    // 2500 default.
    if (d.goal < 1) d.goal = 2500;
    d.isArabic = readIsArabic(store);
    return d;
}

// --- quick log ---

QString QuickLogData::headerText() const { return pick(isArabic, "Quick log", "تسجيل سريع"); }

// The method is appended as it is, with no escaping.
QString QuickLogData::link(const QString &method) { return QStringLiteral("nalvo://log?method=") + method; }

QVariantList QuickLogData::tiles() const
{
    struct Tile { const char *icon, *english, *arabic, *method; };
    // The table order is the tile order from the leading edge. In English that is camera,
    // describe, then barcode.
    static constexpr Tile table[] = {
        {"camera.fill", "Snap food", "صوّر أكلك", "camera"},
        {"pencil.and.scribble", "Describe", "اوصف أكلك", "describe"},
        {"barcode.viewfinder", "Barcode", "باركود", "barcode"},
    };
    QVariantList out;
    for (const Tile &t : table) {
        // One method string feeds both the "method" field and its link, so the two always agree.
        const QString method = QString::fromLatin1(t.method);
        out.append(QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(t.icon)},
                               {QStringLiteral("label"), pick(isArabic, t.english, t.arabic)},
                               {QStringLiteral("method"), method},
                               {QStringLiteral("link"), link(method)}});
    }
    return out;
}

QuickLogData QuickLogData::sample() { return QuickLogData{}; }

QuickLogData QuickLogData::load(const AppGroupStore *store)
{
    QuickLogData d;
    d.isArabic = readIsArabic(store);
    return d;
}

// --- friends ---

QString FriendData::emptyText() const { return pick(isArabic, "No friend posts yet", "لا منشورات من الأصدقاء بعد"); }

QString FriendData::subtitleFor(const QString &meal, qint64 timeMs, bool isArabic, const QDateTime &now)
{
    const QString age = WidgetFormat::relativeTimeText(timeMs, isArabic, now);
    // When there is no age text, the subtitle is the meal alone, without a dangling separator.
    return age.isEmpty() ? meal : meal + QStringLiteral(" · ") + age;
}

FriendData FriendData::sample()
{
    FriendData d;
    d.name = QStringLiteral("سارة");
    d.meal = QStringLiteral("🥗 سلطة دجاج");
    d.subtitle = d.meal;
    return d;
}

QImage FriendData::decodeImage(const QString &base64)
{
    if (base64.isEmpty()) return {};
    // Converting to Latin-1 and back must give the same text, so any character outside Latin-1
    // rejects the whole input.
    const QByteArray latin = base64.toLatin1();
    // Padded to whole groups of four, as the standard alphabet has it.
    if (QString::fromLatin1(latin) != base64 || latin.size() % 4 != 0) return {};
    // Any character outside the standard alphabet aborts decoding, and no partial bytes are used.
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    // The image format is detected from the bytes. Undecodable data gives a null image, which
    // hasImage reports as false.
    return QImage::fromData(*decoded);
}

FriendData FriendData::load(const AppGroupStore *store, const QDateTime &now)
{
    FriendData d;
    d.image = decodeImage(readStoreText(store, QStringLiteral("friendFoodImage")));
    d.name = readStoreText(store, QStringLiteral("friendName"));
    d.meal = readStoreText(store, QStringLiteral("friendMeal"));
    d.timeMs = readStoreInt(store, QStringLiteral("friendTimeMs"), 0);
    d.isArabic = readIsArabic(store);
    // The subtitle is fixed at load time from now, so the age it shows does not advance until the
    // record is rebuilt.
    d.subtitle = subtitleFor(d.meal, d.timeMs, d.isArabic, now);
    return d;
}
