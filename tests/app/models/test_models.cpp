// Records: stored formats, reading rules, field order, and robustness against
// hostile documents.

#include "facility/Clock.h"
#include "models/ExerciseModel.h"
#include "models/ExerciseSessionModels.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "utils/DayKey.h"
#include "models/RecordReader.h"
#include "models/RecipeModel.h"
#include "models/UserModel.h"
#include "models/WorkoutPlanModels.h"
#include "models/NumberFormat.h"

#include <QCoroTask>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using records::Num;
using records::OrderedFields;

namespace {

using cloud::Timestamp;

// Wraps seconds and nanoseconds, which default to zero, in a cloud::Timestamp, the time type the
// stored documents use.
QVariant ts(qint64 seconds, qint32 nanos = 0) { return QVariant::fromValue(Timestamp{seconds, nanos}); }
// The stored null from cloud::nullValue. It is kept apart from an invalid QVariant: tests use it
// for fields written as null, a removed key reads as absent, and Hostile produces both.
QVariant null() { return cloud::nullValue(); }
// Held as qint64 so cloud::valueType classes it as Integer; fixtures use i64 and real to state the
// exact stored type that a reader or writer must keep.
QVariant i64(qint64 v) { return QVariant(v); }
// Real counterpart of i64: real(70.0) and i64(70) are different stored values to sameValue even
// though they are numerically equal.
QVariant real(double v) { return QVariant(v); }
// Builds text from UTF-8 bytes so non-ASCII literals in the fixtures arrive as proper QString
// text.
QVariant text(const char *s) { return QVariant(QString::fromUtf8(s)); }

// Values compared with their stored type: 2000 and 2000.0 differ.
bool sameValue(const QVariant &a, const QVariant &b, const QString &path, QString *where)
{
    // The stored type decides first; the values themselves are looked at only when both sides
    // share a type.
    const auto ta = cloud::valueType(a), tb = cloud::valueType(b);
    // Records the path of the first difference into *where and returns false, so each case can
    // return its result directly; the path grows as recursion descends, for example
    // doc.portion.per.fat.
    auto differ = [&](const QString &why) { *where = path + QStringLiteral(": ") + why; return false; };
    if (ta != tb) return differ(records::typeName(a) + QStringLiteral(" vs ") + records::typeName(b));
    switch (ta) {
    case cloud::ValueType::Null: return true;
    case cloud::ValueType::Integer:
        // Both sides are already classed Integer here, so records::exactInteger is read for each
        // and the two results are compared.
        return *records::exactInteger(a) == *records::exactInteger(b) ? true : differ(QStringLiteral("integer"));
    // Plain double equality, so a NaN on both sides reports a difference and 0.0 matches -0.0.
    case cloud::ValueType::Real: return a.toDouble() == b.toDouble() ? true : differ(QStringLiteral("real"));
    case cloud::ValueType::Time:
        return a.value<Timestamp>() == b.value<Timestamp>() ? true : differ(QStringLiteral("time"));
    case cloud::ValueType::Array: {
        // Lists must match in length first; then items are compared in order, with the index added
        // to the path, as in doc.components[0].
        const auto la = a.toList(), lb = b.toList();
        if (la.size() != lb.size()) return differ(QStringLiteral("list size"));
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameValue(la[i], lb[i], path + QStringLiteral("[%1]").arg(i), where)) return false;
        return true;
    }
    case cloud::ValueType::Map: {
        const auto ma = a.toMap(), mb = b.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean equal key sets whatever the
        // insertion order; the message prints both lists joined by commas.
        if (ma.keys() != mb.keys()) return differ(QStringLiteral("keys %1 vs %2").arg(ma.keys().join(','), mb.keys().join(',')));
        // Values are compared per key with the key appended after a dot; the first differing
        // nested value ends the walk.
        for (auto it = ma.cbegin(); it != ma.cend(); ++it)
            if (!sameValue(it.value(), mb.value(it.key()), path + QLatin1Char('.') + it.key(), where)) return false;
        return true;
    }
    // Other types, such as text, booleans and byte arrays, fall back to QVariant equality.
    default: return a == b ? true : differ(QStringLiteral("value"));
    }
}

// Runs sameValue under QVERIFY2 so a failure prints the path of the first difference; the
// do/while(false) wrapper makes the macro one statement, which lets it stand as a loop body as in
// fromProduct.
#define COMPARE_DOC(actual, expected)                                                        \
    do {                                                                                     \
        QString where_;                                                                      \
        QVERIFY2(sameValue(QVariant(actual), QVariant(expected), QStringLiteral("doc"), &where_), \
                 qPrintable(where_));                                                        \
    } while (false)

// OrderedFields keeps write order, which a QVariantMap loses by sorting its keys, so the tests
// compare these key lists to check the order in which fields are written.
QStringList keysOf(const OrderedFields &f)
{
    QStringList out;
    for (const auto &p : f) out << p.first;
    return out;
}

// Translation stand-in: English texts of the keys the records use.
QString enTr(const QString &key)
{
    // Built once on the first call; it holds only the keys that the models ask for in these tests.
    static const QHash<QString, QString> en{
        {"search.gram", "gram"},
        {"recipes.difficultyEasy", "Easy"},
        {"recipes.difficultyMedium", "Medium"},
        {"recipes.difficultyHard", "Hard"},
        {"recipes.minuteUnit", "minute"},
        {"recipes.stepTitle", "Step @stepNumber"},
        {"recipes.minutesDuration", "@total minutes"},
        {"fitness.noEquipment", "No equipment"},
        {"fitness.unspecified", "Unspecified"},
        {"fitness.levelBeginner", "Beginner"},
        {"days.monday", "Monday"},
        {"days.tuesday", "Tuesday"},
        {"days.sunday", "Sunday"},
    };
    // An unknown key comes back unchanged, so a model that asks for an unlisted key shows the raw
    // key in its output.
    return en.value(key, key);
}

// A complete meal whose numbers mix stored types on purpose, calories as a real and protein as an
// integer, so a round trip shows whether each field keeps its type; the timestamp has a nanosecond
// part and notes is stored as null.
QVariantMap mealDoc()
{
    return {
        {"userId", "u1"}, {"date", "2025-03-04"}, {"timestamp", ts(1741082400, 123000000)},
        {"imageUrl", "meals/u1/p.jpg"}, {"name", "Rice bowl"}, {"calories", real(320.0)},
        {"protein", i64(12)}, {"carbs", real(50.5)}, {"fat", i64(7)}, {"mealType", "lunch"},
        {"source", "camera"}, {"emoji", "🍚"}, {"prompt", "p"}, {"quantity", real(1.5)}, {"notes", null()},
        {"components", QVariantList{QVariantMap{{"name", "Rice"}, {"calories", real(200.0)}, {"protein", i64(4)},
                                                {"carbs", i64(44)}, {"fat", real(0.5)}}}},
        {"health_score", i64(7)}, {"reactions", QVariantMap{{"f1", "🔥"}}}, {"status", "failed"},
        {"error_message", "timeout"}, {"reanalyzed", true},
        {"portion", QVariantMap{{"productId", "p9"}, {"barcode", null()}, {"brand", "Acme"}, {"unit", "g"},
                                {"servingSize", i64(100)}, {"servingsTotal", real(2.0)}, {"amount", i64(150)},
                                {"mode", "amount"},
                                {"per", QVariantMap{{"calories", real(123.6)}, {"protein", i64(3)},
                                                    {"carbs", i64(20)}, {"fat", real(1.25)}}}}},
    };
}

// Expected order of the meal fields written by toFirestoreOrdered; its 22 names match the key
// count userRoundTrip expects for a saved meal written back.
const QStringList kMealOrder{"userId", "date", "timestamp", "imageUrl", "name", "calories", "protein", "carbs",
                             "fat", "mealType", "source", "emoji", "prompt", "quantity", "notes", "components",
                             "health_score", "reactions", "status", "error_message", "reanalyzed", "portion"};

// A complete profile: daily goals as integers, body figures as reals, a friends map whose false
// entry friendIds must leave out, and several time stamps.
QVariantMap userDoc()
{
    return {
        {"name", "Sara"}, {"email", "REDACTED"}, {"authProvider", "firebase"}, {"createdAt", ts(1700000000)},
        {"username", "sara"}, {"personalEmoji", "🌸"}, {"gender", "female"}, {"birthDate", ts(631152000)},
        {"height", real(165.5)}, {"startingWeight", real(70.0)}, {"currentWeight", real(68.2)},
        {"targetWeight", real(60.0)}, {"activityLevel", "3-5"}, {"goal", "health"}, {"isOnboarded", true},
        {"weightChangePerWeek", real(-0.5)}, {"dietPreference", "keto"}, {"dailyCalories", i64(1800)},
        {"dailyProtein", i64(120)}, {"dailyCarbs", i64(150)}, {"dailyFat", i64(60)},
        {"dailyStepsGoal", i64(8000)}, {"dailyWaterGoal", i64(2000)}, {"savedMeals", QVariantList{}},
        {"savedMealsMigratedV2", true}, {"saved_recipes", QVariantList{"r1", "r2"}},
        {"friends", QVariantMap{{"f1", true}, {"f2", false}}}, {"notifyMeMeals", false},
        {"currentPlanId", "plan1"}, {"coachId", i64(3)}, {"preferredLanguage", "en"},
        {"last_active", ts(1700000500)},
    };
}

// Expected write order of the profile; it has the same names as userDoc, so the round trip checks
// both order and content.
const QStringList kUserOrder{"name", "email", "authProvider", "createdAt", "username", "personalEmoji", "gender",
                             "birthDate", "height", "startingWeight", "currentWeight", "targetWeight",
                             "activityLevel", "goal", "isOnboarded", "weightChangePerWeek", "dietPreference",
                             "dailyCalories", "dailyProtein", "dailyCarbs", "dailyFat", "dailyStepsGoal",
                             "dailyWaterGoal", "savedMeals", "savedMealsMigratedV2", "saved_recipes", "friends",
                             "notifyMeMeals", "currentPlanId", "coachId", "preferredLanguage", "last_active"};

// A recipe whose preparation time is a fractional real and whose calories end in .5;
// recipeAccessors expects 12 and 251 from them, and the created_at text carries microseconds.
QVariantMap recipeDoc()
{
    return {
        {"name_ar", "سلطة"}, {"name", "green salad"}, {"description_ar", "وصف"}, {"description", "Fresh"},
        {"emoji", "🥗"}, {"category", "lunch"}, {"difficulty", "intermediate"}, {"prep_time_min", real(12.9)},
        {"cook_time_min", i64(5)}, {"servings", i64(2)}, {"tags", QVariantList{"vegan"}},
        {"cover_image_url", null()}, {"image_urls", QVariantList{}}, {"calories", real(250.5)},
        {"protein_g", i64(10)}, {"created_at", "2025-01-02T03:04:05.123456Z"}, {"is_public", false},
        {"rating", real(4.5)}, {"source", "coach_ai"},
    };
}

// An exercise with an empty English primary muscle and empty English steps, so the English
// accessors must fall back; it has one equipment entry but two labels in each language.
QVariantMap exerciseDoc()
{
    return {
        {"name_ar", "ضغط"}, {"name_en", "Push-up"}, {"primary_muscle_ar", "الصدر"}, {"primary_muscle_en", ""},
        {"muscle_labels_ar", QVariantList{"صدر"}}, {"muscle_labels_en", QVariantList{"Chest", "Triceps"}},
        {"equipment", QVariantList{"mat"}}, {"equipment_labels_ar", QVariantList{"حصيرة", "مقعد"}},
        {"equipment_labels_en", QVariantList{"Mat", "Bench"}}, {"level", "beginner"},
        {"steps_ar", QVariantList{"انزل"}}, {"steps_en", QVariantList{}}, {"is_active", true},
    };
}

// An older-generation plan: created_at in integer seconds, a two-day week template keyed by dow,
// and an override list stored under the phase number "2" as a text key.
QVariantMap olderPlanDoc()
{
    // Monday stores its notes as null while Tuesday leaves notes out, so the reader meets both
    // forms of an empty field.
    const QVariantMap monday{{"dow", i64(1)}, {"title", "Push"},
                             {"items", QVariantList{QVariantMap{{"slug", "bench-press"}, {"notes", "heavy"}}}},
                             {"notes", null()}};
    const QVariantMap tuesday{{"dow", i64(2)}, {"title", "Pull"}, {"items", QVariantList{}}};
    return {
        {"uid", "u1"}, {"status", "active"}, {"created_at", i64(1700000000)}, {"days_per_week", i64(3)},
        {"weeks", i64(8)}, {"rationale", "why"}, {"candidate_count", i64(2)},
        {"inputs", QVariantMap{{"is_bodyweight_only", true}, {"level", "beginner"}, {"location", "home"},
                               {"days_per_week", i64(3)}, {"home_equipments", QVariantList{"bands"}}}},
        {"generator", QVariantMap{{"model", "m"}, {"sdk", "s"}}},
        {"week_template", QVariantList{monday, tuesday}},
        {"weekly_overrides", QVariantMap{{"2", QVariantList{QVariantMap{{"dow", i64(1)}, {"title", "Deload"}}}}}},
    };
}

// An older-generation session: created_at in milliseconds, one set weight an integer and the other
// a real, and a null rest time; sessionsAndSets expects a top weight of 25 and a volume of 10 × 20
// + 8 × 25 = 400 from these sets.
QVariantMap olderSessionDoc()
{
    return {
        {"uid", "u1"}, {"plan_id", "p1"}, {"phase_number", i64(2)}, {"day_of_week", i64(3)},
        {"workout_title", "Push"}, {"exercise_slug", "bench"}, {"exercise_name", "Bench press"},
        {"sets", QVariantList{QVariantMap{{"reps", i64(10)}, {"weight", i64(20)}, {"rest_time", i64(90)}, {"notes", null()}},
                              QVariantMap{{"reps", i64(8)}, {"weight", real(25.0)}, {"rest_time", null()}, {"notes", "ok"}}}},
        {"is_completed", true}, {"created_at", i64(1741082400000)}, {"notes", null()},
    };
}

// ---- hostile input -----------------------------------------------------------------

class Hostile {
public:
    // A fixed seed gives the same sequence of documents on every run, so a failing case can be
    // reproduced.
    explicit Hostile(quint32 seed) : m_rng(seed) {}

    // Returns one random value; depth counts how many lists and maps enclose it.
    QVariant value(int depth = 0)
    {
        // Past depth 6 only kinds 0 to 13 can come up, which excludes lists, maps and deep chains,
        // so the recursion ends; at shallower depths kinds 0 to 16 are drawn, and 16 reaches the
        // deep chain.
        const int kind = int(m_rng.bounded(depth > 6 ? 14 : 17));
        switch (kind) {
        case 0: return null();
        case 1: return QVariant();
        case 2: return bool(m_rng.bounded(2));
        // Any 64-bit pattern read as signed, so both huge positive and huge negative counts
        // appear.
        case 3: return i64(qint64(m_rng.generate64()));
        // The upper bound of bounded is exclusive, so this gives -3 to 39: small counts, days and
        // zero.
        case 4: return i64(qint64(m_rng.bounded(-3, 40)));
        case 5: {
            // Doubles that stress conversion: NaN, both infinities, magnitudes near the double
            // limit, negative zero, the smallest subnormal, values just past the qint64 range, and
            // 1e21, where numToString switches to exponent form.
            static const double specials[] = {std::nan(""), INFINITY, -INFINITY, 1e308, -1e308, 2.5, -0.0,
                                              4.9e-324, 9.3e18, -9.3e18, 3.6, 0.0, 1e21};
            return real(specials[m_rng.bounded(int(std::size(specials)))]);
        }
        case 6: return real((m_rng.generateDouble() - 0.5) * 1e6);
        case 7: {
            // Text that looks like numbers, flags, day keys, timestamps or words, for readers that
            // must refuse text where a number or a time belongs.
            static const char *const texts[] = {"", " ", "4", "3.5", "x", "NaN", "Infinity", "1e400", "2025-03-04",
                                                "2025-02-30", "true", "-12", "99999999999999999999", "مشي",
                                                "2025-01-02T03:04:05Z", "p_2025-03-04"};
            return text(texts[m_rng.bounded(int(std::size(texts)))]);
        }
        // A byte array of 0 to 7 bytes, a type none of the fixtures use.
        case 8: return QVariant(QByteArray(int(m_rng.bounded(8)), 'x'));
        case 9: {
            // Extreme second counts, including both qint64 limits, alongside zero and one ordinary
            // instant.
            static const qint64 secs[] = {0, -62135596801LL, 253402300800LL, std::numeric_limits<qint64>::max(),
                                          std::numeric_limits<qint64>::min(), 1741082400};
            // In one draw out of three the nanosecond part is -5, a negative fraction.
            return ts(secs[m_rng.bounded(int(std::size(secs)))], qint32(m_rng.bounded(3)) == 0 ? -5 : 0);
        }
        // The largest unsigned 64-bit value, which does not fit in qint64.
        case 10: return QVariant(quint64(std::numeric_limits<quint64>::max()));
        // A plain int variant rather than a qint64, a second integer type the readers may meet.
        case 11: return QVariant(int(m_rng.bounded(100)));
        // A float variant rather than a double.
        case 12: return QVariant(float(2.5f));
        // A QDateTime rather than a Timestamp, for time fields given the wrong time type.
        case 13: return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(m_rng.generate64() % 1000000000000LL)));
        case 14: {
            QVariantList l;
            // Zero to four items, each drawn one level deeper.
            const int n = int(m_rng.bounded(5));
            for (int i = 0; i < n; ++i) l << value(depth + 1);
            return l;
        }
        case 15: return map(depth + 1);
        // Kind 16: a chain 50 to 399 levels deep.
        default: return deep(int(m_rng.bounded(50, 400)));
        }
    }

    // Builds a random map. When keys are given, three draws in four pick a real field name, so the
    // readers meet known fields holding wrong values; the other draws use k0 to k4.
    QVariantMap map(int depth = 0, const QStringList &keys = {})
    {
        QVariantMap m;
        // Up to 11 insertions; a repeated key overwrites the earlier value, so the map may hold
        // fewer entries.
        const int n = int(m_rng.bounded(12));
        for (int i = 0; i < n; ++i) {
            const QString key = !keys.isEmpty() && m_rng.bounded(4) != 0 ? keys.at(m_rng.bounded(int(keys.size())))
                                                                         : QStringLiteral("k%1").arg(m_rng.bounded(5));
            m.insert(key, value(depth + 1));
        }
        return m;
    }

    // A valid document with some fields replaced, removed or nested deeply.
    QVariantMap mutate(QVariantMap doc, const QStringList &keys)
    {
        // One to four top-level changes per call.
        const int n = int(m_rng.bounded(1, 5));
        for (int i = 0; i < n; ++i) {
            const QString key = keys.at(m_rng.bounded(int(keys.size())));
            // Draw 0 removes the field, 1 stores null, and 2 or 3 store a random value, so half
            // the changes put in a wrong value.
            switch (m_rng.bounded(4)) {
            case 0: doc.remove(key); break;
            case 1: doc.insert(key, null()); break;
            default: doc.insert(key, value(0)); break;
            }
        }
        // Hostile items inside known lists and maps.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // One list in three gets a hostile item at a random position, anywhere from the front
            // to just after the last item.
            if (cloud::valueType(*it) == cloud::ValueType::Array && m_rng.bounded(3) == 0) {
                QVariantList l = it->toList();
                l.insert(m_rng.bounded(int(l.size()) + 1), value(0));
                *it = l;
            } else if (cloud::valueType(*it) == cloud::ValueType::Map && m_rng.bounded(3) == 0) {
                QVariantMap inner = it->toMap();
                const QStringList innerKeys = inner.keys();
                // Nested maps are mutated with their own keys; an empty map gets the invented key
                // x so there is a key to pick.
                inner = mutate(inner, innerKeys.isEmpty() ? QStringList{QStringLiteral("x")} : innerKeys);
                *it = inner;
            }
        }
        // Fields inserted by the first loop can also be changed here, because this walk runs over
        // the already changed document.
        return doc;
    }

private:
    // Builds a nested value many levels deep with a loop rather than recursion, so even 399 levels
    // cost no stack depth here.
    QVariant deep(int levels)
    {
        QVariant v = i64(1);
        // Even steps wrap the value in a map under calories and odd steps in a one-item list, so
        // the outermost wrapper is a list when levels is even and a map when it is odd.
        for (int i = 0; i < levels; ++i)
            v = (i % 2) ? QVariant(QVariantList{v}) : QVariant(QVariantMap{{QStringLiteral("calories"), v}});
        return v;
    }

    // The generator's only state; every draw advances it, so the order of calls decides which
    // documents come out.
    QRandomGenerator m_rng;
};

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase before the first and
// cleanup after each one; each _data slot feeds rows to the slot of the same name.
class TestModels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void numberText_data();
    void numberText();
    void dayKeys_data();
    void dayKeys();
    void orderedForms();

    void strictRefusals_data();
    void strictRefusals();
    void lenientConversions_data();
    void lenientConversions();

    void userRoundTrip();
    void userDefaultsAndRecovery();
    void healthRecords();
    void stepsEquality();
    void trainingList_data();
    void trainingList();

    void mealRoundTrip();
    void mealDefaults();
    void portionArithmetic_data();
    void portionArithmetic();
    void fromProduct_data();
    void fromProduct();
    void fromProductRefusesBadValues();
    void logAgainAndEdit();

    void recipeIngredientsAndSteps();
    void recipeAccessors();
    void mealPlanDay();
    void exerciseAccessors();

    void planDay();
    void planExercise();
    void totalWeeks_data();
    void totalWeeks();
    void olderPlan();

    void sessionGenerations_data();
    void sessionGenerations();
    void sessionsAndSets();

    void hostileInput();
};

// Fixes the clock and its zone once, so every time the models take from Clock is known in advance.
void TestModels::initTestCase()
{
    // Qt's test mode points the standard locations at test folders, which keeps any files the
    // models write away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A fixed offset of three hours east of UTC; mealRoundTrip and planDay expect times in this
    // zone.
    Clock::setZone(QTimeZone(3 * 3600));
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1741082400, QTimeZone::utc())); // 2025-03-04 13:00 +03
}

// Resets the fixed instant after each test, since logAgainAndEdit moves the clock on by an hour
// and later tests compare against Clock::now.
void TestModels::cleanup() { Clock::setFixed(QDateTime::fromSecsSinceEpoch(1741082400, QTimeZone::utc())); }

// ---- number texts and ordered forms ---------------------------------------------------

// A stored day key reads back as its day; anything but exactly such a key
// (the hand-read form or Qt's parser) is no day.
void TestModels::dayKeys_data()
{
    // key is the text to read; day is the expected result, an invalid QDate where the text is not
    // a day.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QDate>("day");
    QTest::newRow("plain") << "2026-03-14" << QDate(2026, 3, 14);
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "2026-02-29" << QDate();
    QTest::newRow("day 31 of April") << "2026-04-31" << QDate();
    QTest::newRow("month 13") << "2026-13-01" << QDate();
    QTest::newRow("month 0") << "2026-00-10" << QDate();
    QTest::newRow("year 0") << "0000-01-01" << QDate();
    QTest::newRow("short month") << "2026-3-14" << QDate();
    QTest::newRow("slashes") << "2026/03/14" << QDate();
    QTest::newRow("letters") << "2026-0a-14" << QDate();
    QTest::newRow("time after") << "2026-03-14T10" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestModels::dayKeys()
{
    QFETCH(QString, key);
    QFETCH(QDate, day);
    // On every row the day reader must agree both with the expected day and with Qt's own strict
    // parse of the same format.
    QCOMPARE(dayOfKey(key), day);
    QCOMPARE(dayOfKey(key), QDate::fromString(key, QStringLiteral("yyyy-MM-dd")));
    // Only real days are written back: the written key must equal the zero-padded text that was
    // read.
    if (day.isValid()) QCOMPARE(dayKey(day), key);
}

void TestModels::numberText_data()
{
    // Expected texts: whole reals keep a .0, fixed notation holds up to 1e20 with exponent form
    // from 1e21, small values stay fixed down to 0.000001, and NaN and infinity print as words.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole real") << 320.0 << "320.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("shortest digits") << 123.456 << "123.456";
    QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
    QTest::newRow("exponent") << 1e21 << "1e+21";
    QTest::newRow("exponent fraction") << 1.5e22 << "1.5e+22";
    QTest::newRow("small") << 0.000001 << "0.000001";
    // 1.5e-7 switches to exponent form, with no zero padding in the exponent.
    QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
    QTest::newRow("nan") << std::nan("") << "NaN";
    QTest::newRow("infinity") << double(INFINITY) << "Infinity";
}

void TestModels::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numfmt::numToString(value), expected);
}

void TestModels::orderedForms()
{
    // fat is left unset, so the printed form shows its default.
    MealComponent c;
    c.name = QStringLiteral("Rice \"white\"");
    c.calories = Num::real(320.0);
    c.protein = Num::integer(6);
    c.carbs = Num::real(70.25);
    // The text keeps field order, prints the real 320.0 with its .0, the integer 6 bare and the
    // unset fat as the integer 0, and escapes the quotes inside the name.
    QCOMPARE(c.toJsonText(),
             QByteArray("{\"name\":\"Rice \\\"white\\\"\",\"calories\":320.0,\"protein\":6,\"carbs\":70.25,\"fat\":0}"));
    // The JSON and map forms must hold the same values with the same stored types.
    COMPARE_DOC(c.toJson(), c.toMap());

    // The text form prints in field order with reals as written elsewhere.
    const MealModel meal = MealModel::fromFirestore(QStringLiteral("m1"), mealDoc());
    // toText writes maps as {key: value} with unquoted texts and times as Timestamp(seconds=...,
    // nanoseconds=...), so the fixture's nanosecond part shows.
    const QString textForm = records::toText(QVariant::fromValue(meal.toFirestoreOrdered()));
    QVERIFY2(textForm.startsWith(QStringLiteral("{userId: u1, date: 2025-03-04, timestamp: Timestamp(seconds=1741082400, "
                                                "nanoseconds=123000000), imageUrl: meals/u1/p.jpg, name: Rice bowl, "
                                                "calories: 320.0, protein: 12,")),
             qPrintable(textForm));
    // Nested components print in their own field order, with the real 0.5 and the integer 44 as
    // stored.
    QVERIFY(textForm.contains(QStringLiteral("components: [{name: Rice, calories: 200.0, protein: 4, carbs: 44, fat: 0.5}]")));
    QVERIFY(textForm.endsWith(QStringLiteral("per: {calories: 123.6, protein: 3, carbs: 20, fat: 1.25}}}")));
    // The ordered JSON form keeps the order inside the nested portion too, and still writes
    // servingsTotal as a real.
    const QByteArray json = records::toOrderedJson(QVariant::fromValue(meal.toFirestoreOrdered()));
    QVERIFY(json.contains("\"servingsTotal\":2.0,\"amount\":150,\"mode\":\"amount\""));
}

// ---- strict and lenient reading ---------------------------------------------------------

using Reader = std::function<void(const QVariantMap &)>;
// Registers the std::function type so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Reader)

void TestModels::strictRefusals_data()
{
    // Each row gives a reader, a document it must refuse, and the document path and field path
    // that the error must name.
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariantMap>("doc");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("field");

    // Each reader throws away what it builds; only whether it throws matters.
    const Reader user = [](const QVariantMap &d) { UserModel::fromFirestore(QStringLiteral("u1"), d); };
    const Reader water = [](const QVariantMap &d) { WaterModel::fromFirestore(QStringLiteral("w1"), d); };
    const Reader steps = [](const QVariantMap &d) { StepsModel::fromFirestore(QStringLiteral("s1"), d); };
    const Reader activity = [](const QVariantMap &d) { ActivityModel::fromFirestore(QStringLiteral("a1"), d); };
    const Reader weight = [](const QVariantMap &d) { WeightRecordModel::fromFirestore(QStringLiteral("w1"), d); };
    const Reader meal = [](const QVariantMap &d) { MealModel::fromFirestore(QStringLiteral("m1"), d); };
    const Reader recipe = [](const QVariantMap &d) { RecipeModel::fromFirestore(QStringLiteral("r1"), d); };
    const Reader plan = [](const QVariantMap &d) { MealPlanDay::fromFirestore(QStringLiteral("d1"), d); };
    const Reader exercise = [](const QVariantMap &d) { ExerciseModel::fromFirestore(QStringLiteral("e1"), d); };
    const Reader olderPlan = [](const QVariantMap &d) { WorkoutPlanModel::fromFirestore(QStringLiteral("p1"), d); };
    const Reader olderSession = [](const QVariantMap &d) { ExerciseSession::fromFirestore(QStringLiteral("s1"), d); };
    const Reader product = [](const QVariantMap &d) {
        // Product reading with a typed amount of 100 and English names, so only the product map
        // varies between rows.
        MealModel::fromProduct(true, QStringLiteral("2025-03-04"), QStringLiteral("lunch"), d, QStringLiteral("u1"), 100, 1, true, enTr);
    };

    // Both helpers take the map by value, so each row changes a copy and the fixtures stay whole.
    auto with = [](QVariantMap d, const QString &k, const QVariant &v) { d.insert(k, v); return d; };
    auto without = [](QVariantMap d, const QString &k) { d.remove(k); return d; };
    const QVariantMap u = userDoc();
    // The smallest water document these rows start from.
    const QVariantMap w{{"userId", "u1"}, {"date", "2025-03-04"}, {"amount", i64(250)}, {"timestamp", ts(1)}};
    const QVariantMap m = mealDoc();

    // A whole real is still refused where an integer is stored: the reader checks the stored type,
    // not the value.
    QTest::newRow("user goal stored as a real") << user << with(u, "dailyCalories", real(2000.0)) << "users/u1" << "dailyCalories";
    // 2^40 is an integer, but too large for the int the goal is held in.
    QTest::newRow("user goal beyond int") << user << with(u, "dailyWaterGoal", i64(1LL << 40)) << "users/u1" << "dailyWaterGoal";
    QTest::newRow("user without createdAt") << user << without(u, "createdAt") << "users/u1" << "createdAt";
    QTest::newRow("user createdAt as text") << user << with(u, "createdAt", text("2025-01-01")) << "users/u1" << "createdAt";
    QTest::newRow("user flag as text") << user << with(u, "isOnboarded", text("true")) << "users/u1" << "isOnboarded";
    QTest::newRow("user height as text") << user << with(u, "height", text("170")) << "users/u1" << "height";
    QTest::newRow("user height NaN") << user << with(u, "height", real(std::nan(""))) << "users/u1" << "height";
    QTest::newRow("user coachId as text") << user << with(u, "coachId", text("3")) << "users/u1" << "coachId";
    QTest::newRow("user coachId huge") << user << with(u, "coachId", real(1e300)) << "users/u1" << "coachId";
    QTest::newRow("user name as number") << user << with(u, "name", i64(5)) << "users/u1" << "name";
    QTest::newRow("user email as number") << user << with(u, "email", i64(5)) << "users/u1" << "email";
    // A stamp field absent from the fixture is still checked when it appears, and an integer is
    // refused there.
    QTest::newRow("user activity stamp") << user << with(u, "last_coach_chat", i64(5)) << "users/u1" << "last_coach_chat";
    // A Timestamp whose seconds are qint64's maximum is refused for createdAt.
    QTest::newRow("user stamp out of range") << user << with(u, "createdAt", ts(std::numeric_limits<qint64>::max())) << "users/u1" << "createdAt";
    QTest::newRow("water stored as a real") << water << with(w, "amount", real(250.0)) << "water/w1" << "amount";
    QTest::newRow("water without user") << water << without(w, "userId") << "water/w1" << "userId";
    QTest::newRow("water without amount") << water << without(w, "amount") << "water/w1" << "amount";
    // 2^63 stored as unsigned does not fit in qint64, so it is refused rather than read as a
    // negative number.
    QTest::newRow("water unsigned overflow") << water << with(w, "amount", QVariant(quint64(1) << 63)) << "water/w1" << "amount";
    // Steps and the other small records name only the fields under test; the remaining fields may
    // be absent.
    QTest::newRow("steps as a real") << steps << QVariantMap{{"steps", real(100.0)}, {"timestamp", ts(1)}} << "steps/s1" << "steps";
    QTest::newRow("steps without timestamp") << steps << QVariantMap{{"steps", i64(100)}} << "steps/s1" << "timestamp";
    QTest::newRow("weight as text") << weight << QVariantMap{{"weight", text("70")}, {"timestamp", ts(1)}} << "weight_records/w1" << "weight";
    QTest::newRow("activity duration real") << activity << QVariantMap{{"duration", real(30.0)}, {"timestamp", ts(1)}} << "fitness_activities/a1" << "duration";
    QTest::newRow("activity heart rate real") << activity << QVariantMap{{"heartRate", real(120.5)}, {"timestamp", ts(1)}} << "fitness_activities/a1" << "heartRate";
    QTest::newRow("meal calories as text") << meal << with(m, "calories", text("100")) << "meals/m1" << "calories";
    QTest::newRow("meal calories infinite") << meal << with(m, "calories", real(INFINITY)) << "meals/m1" << "calories";
    QTest::newRow("meal without timestamp") << meal << without(m, "timestamp") << "meals/m1" << "timestamp";
    // Error fields are paths: a dot enters a map key and brackets give a list index, as in
    // reactions.f1 and components[0].calories.
    QTest::newRow("meal reaction not text") << meal << with(m, "reactions", QVariantMap{{"f1", i64(1)}}) << "meals/m1" << "reactions.f1";
    QTest::newRow("meal component not a map") << meal << with(m, "components", QVariantList{i64(5)}) << "meals/m1" << "components[0]";
    QTest::newRow("meal component value") << meal << with(m, "components", QVariantList{QVariantMap{{"calories", text("5")}}}) << "meals/m1" << "components[0].calories";
    QTest::newRow("meal portion not a map") << meal << with(m, "portion", text("x")) << "meals/m1" << "portion";
    QTest::newRow("meal portion per value") << meal << with(m, "portion", QVariantMap{{"per", QVariantMap{{"fat", text("1")}}}}) << "meals/m1" << "portion.per.fat";
    QTest::newRow("meal reanalyzed as text") << meal << with(m, "reanalyzed", text("yes")) << "meals/m1" << "reanalyzed";
    // Recipe rows start from near-empty documents, so each row's refusal comes from the one field
    // it sets.
    QTest::newRow("recipe servings real") << recipe << QVariantMap{{"servings", real(2.0)}} << "recipes/r1" << "servings";
    QTest::newRow("recipe step minutes real") << recipe << QVariantMap{{"step_time_min", QVariantList{i64(1), real(1.5)}}} << "recipes/r1" << "step_time_min[1]";
    // created_at must be ISO text; recipeAccessors shows a valid one read to the millisecond.
    QTest::newRow("recipe created_at not iso") << recipe << QVariantMap{{"created_at", text("yesterday")}} << "recipes/r1" << "created_at";
    // A Timestamp is refused for the recipe's created_at, which is accepted here only as text.
    QTest::newRow("recipe created_at stamp") << recipe << QVariantMap{{"created_at", ts(1)}} << "recipes/r1" << "created_at";
    QTest::newRow("recipe updated_at number") << recipe << QVariantMap{{"updated_at", i64(5)}} << "recipes/r1" << "updated_at";
    QTest::newRow("recipe ingredient not map") << recipe << QVariantMap{{"ingredients", QVariantList{text("salt")}}} << "recipes/r1" << "ingredients[0]";
    QTest::newRow("recipe substitution not map") << recipe << QVariantMap{{"substitutions", QVariantList{i64(1)}}} << "recipes/r1" << "substitutions[0]";
    QTest::newRow("recipe counter real") << recipe << QVariantMap{{"ratingsCount", real(1.5)}} << "recipes/r1" << "ratingsCount";
    QTest::newRow("recipe allergen not text") << recipe << QVariantMap{{"allergens", QVariantList{i64(1)}}} << "recipes/r1" << "allergens[0]";
    // Arabic instructions stored as a list are refused; the accepted form is a map from step
    // number to text, as recipeIngredientsAndSteps shows.
    QTest::newRow("recipe arabic steps list") << recipe << QVariantMap{{"instructions_ar", QVariantList{text("a")}}} << "recipes/r1" << "instructions_ar";
    QTest::newRow("meal plan meal not map") << plan << QVariantMap{{"meals", QVariantList{i64(1)}}} << "meal_plans/d1" << "meals[0]";
    QTest::newRow("meal plan meal field") << plan << QVariantMap{{"meals", QVariantList{QVariantMap{{"slot", i64(1)}}}}} << "meal_plans/d1" << "meals[0].slot";
    QTest::newRow("exercise name number") << exercise << QVariantMap{{"name_en", i64(5)}} << "workouts/e1" << "name_en";
    QTest::newRow("exercise muscle not text") << exercise << QVariantMap{{"muscles", QVariantList{i64(1)}}} << "workouts/e1" << "muscles[0]";
    QTest::newRow("exercise active as text") << exercise << QVariantMap{{"is_active", text("yes")}} << "workouts/e1" << "is_active";
    // The older plan refuses a real where it stores an integer, even a whole one such as 8.0.
    QTest::newRow("older plan created_at real") << olderPlan << QVariantMap{{"created_at", real(1.0)}} << "user_plans/p1" << "created_at";
    QTest::newRow("older plan weeks real") << olderPlan << QVariantMap{{"weeks", real(8.0)}} << "user_plans/p1" << "weeks";
    QTest::newRow("older plan template item") << olderPlan << QVariantMap{{"week_template", QVariantList{i64(1)}}} << "user_plans/p1" << "week_template[0]";
    QTest::newRow("older plan input") << olderPlan << QVariantMap{{"inputs", QVariantMap{{"weeks", real(1.0)}}}} << "user_plans/p1" << "inputs.weeks";
    // A session with no fields at all is refused as a whole, reported under the field
    // "(document)".
    QTest::newRow("older session no data") << olderSession << QVariantMap{} << "exercise_sessions/s1" << "(document)";
    QTest::newRow("older session phase real") << olderSession << QVariantMap{{"phase_number", real(1.0)}} << "exercise_sessions/s1" << "phase_number";
    QTest::newRow("older session created stamp") << olderSession << QVariantMap{{"created_at", ts(1)}} << "exercise_sessions/s1" << "created_at";
    QTest::newRow("older session created text") << olderSession << QVariantMap{{"created_at", text("1")}} << "exercise_sessions/s1" << "created_at";
    // 2^62 milliseconds is refused as a creation time.
    QTest::newRow("older session created far") << olderSession << QVariantMap{{"created_at", i64(1LL << 62)}} << "exercise_sessions/s1" << "created_at";
    QTest::newRow("older session set not map") << olderSession << QVariantMap{{"sets", QVariantList{i64(1)}}} << "exercise_sessions/s1" << "sets[0]";
    QTest::newRow("older session reps real") << olderSession << QVariantMap{{"sets", QVariantList{QVariantMap{{"reps", real(7.5)}}}}} << "exercise_sessions/s1" << "sets[0].reps";
}

void TestModels::strictRefusals()
{
    QFETCH(Reader, reader);
    QFETCH(QVariantMap, doc);
    QFETCH(QString, document);
    QFETCH(QString, field);
    // If the reader returns, the row fails; an exception other than RecordError escapes the try
    // and fails the test as well.
    try {
        reader(doc);
        QFAIL("the document was accepted");
    } catch (const RecordError &e) {
        // The error must name the document as collection/id and the exact field path, carry a
        // message, and mention the field in what().
        QCOMPARE(e.document(), document);
        QCOMPARE(e.field(), field);
        QVERIFY(!e.message().isEmpty());
        QVERIFY(QByteArray(e.what()).contains(field.toUtf8()));
    }
}

void TestModels::lenientConversions_data()
{
    // Each expected column holds an invalid QVariant where the conversion must give nothing.
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("asInt");    // invalid: nothing
    QTest::addColumn<QVariant>("asDouble");
    QTest::addColumn<QVariant>("nonEmpty");
    QTest::newRow("integer") << i64(4) << i64(4) << real(4.0) << text("4");
    QTest::newRow("integer text") << text("4") << i64(4) << real(4.0) << text("4");
    QTest::newRow("padded text") << text(" 12 ") << i64(12) << real(12.0) << text("12");
    // Reals round half away from zero: 3.6 gives 4, 2.5 gives 3 and -2.5 gives -3.
    QTest::newRow("real rounds up") << real(3.6) << i64(4) << real(3.6) << text("3.6");
    QTest::newRow("half away from zero") << real(2.5) << i64(3) << real(2.5) << text("2.5");
    QTest::newRow("negative half") << real(-2.5) << i64(-3) << real(-2.5) << text("-2.5");
    // The text form of a whole real keeps its .0, as numToString writes it.
    QTest::newRow("whole real text") << real(3.0) << i64(3) << real(3.0) << text("3.0");
    // Text with a fraction gives no integer, even though it reads as a double.
    QTest::newRow("decimal text") << text("3.5") << QVariant() << real(3.5) << text("3.5");
    QTest::newRow("word") << text("abc") << QVariant() << QVariant() << text("abc");
    // Blank text gives nothing for any of the three conversions; text is trimmed first, as the
    // padded row shows.
    QTest::newRow("blank text") << text("   ") << QVariant() << QVariant() << QVariant();
    QTest::newRow("null") << null() << QVariant() << QVariant() << QVariant();
    // A boolean gives no number but does give its text.
    QTest::newRow("boolean") << QVariant(true) << QVariant() << QVariant() << text("true");
    QTest::newRow("nan") << real(std::nan("")) << QVariant() << QVariant() << text("NaN");
    QTest::newRow("infinity") << real(INFINITY) << QVariant() << QVariant() << text("Infinity");
    // 1e30 is a valid double but lies beyond qint64, so only the integer reading fails.
    QTest::newRow("too big for int") << real(1e30) << QVariant() << real(1e30) << text("1e+30");
    QTest::newRow("nan text") << text("NaN") << QVariant() << QVariant() << text("NaN");
    QTest::newRow("overflowing text") << text("1e400") << QVariant() << QVariant() << text("1e400");
    // Twenty nines overflow qint64 as an integer but read as a double near 1e20.
    QTest::newRow("huge digits") << text("99999999999999999999") << QVariant() << real(1e20) << text("99999999999999999999");
    // 2^63 stored as unsigned exceeds qint64, yet converts exactly to a double and prints in full.
    QTest::newRow("unsigned beyond int64") << QVariant(quint64(1) << 63) << QVariant() << real(9223372036854775808.0) << text("9223372036854775808");
    // A list prints in its bracketed text form.
    QTest::newRow("list") << QVariant(QVariantList{i64(1)}) << QVariant() << QVariant() << text("[1]");
}

void TestModels::lenientConversions()
{
    QFETCH(QVariant, input);
    QFETCH(QVariant, asInt);
    QFETCH(QVariant, asDouble);
    QFETCH(QVariant, nonEmpty);
    // has_value must match whether an expectation was given; the values are compared only when
    // both exist.
    const auto i = records::_asInt(input);
    QCOMPARE(i.has_value(), asInt.isValid());
    if (i) QCOMPARE(*i, asInt.toLongLong());
    const auto d = records::_asDouble(input);
    QCOMPARE(d.has_value(), asDouble.isValid());
    if (d) QCOMPARE(*d, asDouble.toDouble());
    const auto t = records::_nonEmpty(input);
    QCOMPARE(t.has_value(), nonEmpty.isValid());
    if (t) QCOMPARE(*t, nonEmpty.toString());
}

// ---- profile -----------------------------------------------------------------------------

void TestModels::userRoundTrip()
{
    // Reads the full profile; the document id becomes userId.
    const UserModel u = UserModel::fromFirestore(QStringLiteral("u1"), userDoc());
    QCOMPARE(u.userId, QStringLiteral("u1"));
    // Only the friends flagged true are returned.
    QCOMPARE(u.friendIds(), QStringList{QStringLiteral("f1")});
    QCOMPARE(u.coachId, std::optional<int>(3));
    // Writing back must give the stored order and, through toVariantMap, exactly the fixture,
    // stored types included.
    const OrderedFields out = u.toFirestoreOrdered();
    QCOMPARE(keysOf(out), kUserOrder);
    COMPARE_DOC(records::toVariantMap(out), userDoc());

    // A legacy saved meal is written back through the meal writer.
    QVariantMap doc = userDoc();
    // A legacy saved meal keeps its id inside the map and has a failed status, one reaction and a
    // portion with only a unit.
    doc.insert("savedMeals", QVariantList{QVariantMap{{"id", "old"}, {"timestamp", ts(5)}, {"name", "Soup"},
                                                       {"reactions", QVariantMap{{"f", "❤️"}}}, {"status", "failed"},
                                                       {"portion", QVariantMap{{"unit", "g"}}}}});
    const UserModel withLegacy = UserModel::fromFirestore(QStringLiteral("u1"), doc);
    QCOMPARE(withLegacy.savedMeals.size(), 1);
    // The legacy entry takes the meal defaults (snack, quantity as the real 1.0, status
    // completed), and its reactions and portion are dropped.
    const MealModel legacy = withLegacy.savedMeals.first();
    QCOMPARE(legacy.id, QStringLiteral("old"));
    QCOMPARE(legacy.mealType, QStringLiteral("snack"));
    QVERIFY(legacy.quantity == Num::real(1.0));
    QCOMPARE(legacy.status, QStringLiteral("completed"));
    QVERIFY(legacy.reactions.isEmpty());
    QVERIFY(!legacy.portion);
    QVERIFY(!legacy.source); // legacy rules: null, not ""
    // Written back, the saved meal has the full 22 meal fields and no id key.
    const QVariantList written = withLegacy.toFirestore().value("savedMeals").toList();
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first().toMap().keys().size(), 22);
    QVERIFY(!written.first().toMap().contains("id"));
}

void TestModels::userDefaultsAndRecovery()
{
    // A new document as either creator writes it reads back with the defaults.
    UserModel created;
    created.userId = QStringLiteral("u2");
    created.createdAt = Clock::now();
    created.authProvider = QStringLiteral("firebase");
    // The written form fills in the fields the creator left out.
    const QVariantMap fresh = created.toFirestore();
    QCOMPARE(fresh.value("email").toString(), QStringLiteral("REDACTED"));
    // An unset height is written as null.
    QVERIFY(records::isNull(fresh.value("height")));
    // With no last activity time set, last_active takes the creation time.
    COMPARE_DOC(fresh.value("last_active"), fresh.value("createdAt"));
    const UserModel back = UserModel::fromFirestore(QStringLiteral("u2"), fresh);
    // Read back, the null height reads as 0, the weekly change as 0, and the daily goals take
    // their defaults: 2000 calories, 150 protein, 200 carbs, 65 fat, 10000 steps and 2500 water.
    QCOMPARE(back.heightValue(), 0.0);
    QCOMPARE(back.weightChangePerWeek, std::optional<double>(0));
    QCOMPARE(back.dailyCalories, 2000);
    QCOMPARE(back.dailyProtein, 150);
    QCOMPARE(back.dailyCarbs, 200);
    QCOMPARE(back.dailyFat, 65);
    QCOMPARE(back.dailyStepsGoal, 10000);
    QCOMPARE(back.dailyWaterGoal, 2500);
    QVERIFY(!back.isOnboarded);
    QVERIFY(back.currentPlanId.isEmpty());
    QVERIFY(!back.coachId);
    QCOMPARE(back.lastActive, std::optional<QDateTime>(created.createdAt));

    // The three lists recover with one printed line each; the rest is read.
    QVariantMap doc = userDoc();
    // Each broken entry sits in one of the three recovering lists, so that whole list is dropped
    // while the other fields are still read.
    doc.insert("friends", QVariantMap{{"f1", true}, {"f2", text("yes")}});
    doc.insert("saved_recipes", QVariantList{"r1", i64(2)});
    doc.insert("savedMeals", QVariantList{QVariantMap{{"name", "no timestamp"}}});
    // The flag stored as text reads as false here instead of refusing the document.
    doc.insert("savedMealsMigratedV2", text("true"));
    // A whole real reads as coachId 3 on this path, unlike the text and 1e300 rows in
    // strictRefusals, which are refused.
    doc.insert("coachId", real(3.0));
    // A null plan id reads as empty text.
    doc.insert("currentPlanId", null());
    // Each registered info line must be emitted; QTest fails the test if a registered message
    // never arrives.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error parsing friends: users/u1: friends.f2: "));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error parsing saved_recipes: users/u1: saved_recipes\\[1\\]: "));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error parsing savedMeals: users/u1: savedMeals\\[0\\].timestamp: "));
    const UserModel u = UserModel::fromFirestore(QStringLiteral("u1"), doc);
    QVERIFY(u.friends.isEmpty());
    QVERIFY(u.savedRecipes.isEmpty());
    QVERIFY(u.savedMeals.isEmpty());
    QVERIFY(!u.savedMealsMigratedV2);
    QCOMPARE(u.coachId, std::optional<int>(3));
    QCOMPARE(u.currentPlanId, QString());
    QCOMPARE(u.name, QStringLiteral("Sara"));

    // Enum helpers: toString prefixes the enum type name, stampField names the stored field for an
    // activity type, and weight sits at index 3 of the full list.
    QCOMPARE(toString(ActivityType::coachChat), QStringLiteral("ActivityType.coachChat"));
    QCOMPARE(stampField(ActivityType::plan), QStringLiteral("last_plan_activity"));
    QCOMPARE(int(allActivityTypes().indexOf(ActivityType::weight)), 3);
}

// ---- water, steps, weight, activities -------------------------------------------------------

void TestModels::healthRecords()
{
    // Water reads and writes back unchanged, with its four fields in this order.
    const QVariantMap waterDoc{{"userId", "u1"}, {"date", "2025-03-04"}, {"amount", i64(250)}, {"timestamp", ts(1741082400)}};
    const WaterModel w = WaterModel::fromFirestore(QStringLiteral("w1"), waterDoc);
    QCOMPARE(w.amount, 250);
    QCOMPARE(keysOf(w.toFirestoreOrdered()), (QStringList{"userId", "date", "amount", "timestamp"}));
    COMPARE_DOC(w.toFirestore(), waterDoc);

    // A weight stored as an integer is read; unit and source take their defaults.
    const WeightRecordModel weight = WeightRecordModel::fromFirestore(
        QStringLiteral("k1"), {{"userId", "u1"}, {"date", "2025-03-04"}, {"timestamp", ts(1)}, {"weight", i64(70)}});
    QCOMPARE(weight.unit, QStringLiteral("kg"));
    QCOMPARE(weight.source, QStringLiteral("manual"));
    QCOMPARE(keysOf(weight.toFirestoreOrdered()),
             (QStringList{"userId", "date", "timestamp", "weight", "notes", "unit", "source"}));
    // The weight is written back as the real 70.0 even though it was read from an integer.
    COMPARE_DOC(weight.toFirestore().value("weight"), real(70.0));

    // An activity typed in by hand: written without source, distance or heart rate.
    ActivityModel manual;
    manual.userId = QStringLiteral("u1");
    manual.date = QStringLiteral("2025-03-04");
    manual.timestamp = Clock::now();
    manual.name = QStringLiteral("Walk");
    manual.duration = 30;
    manual.intensity = QStringLiteral("medium");
    const OrderedFields written = manual.toFirestoreOrdered();
    // All 13 fields are written, the unset ones included.
    QCOMPARE(keysOf(written), (QStringList{"userId", "date", "timestamp", "name", "activityType", "duration",
                                           "caloriesBurned", "notes", "distance", "heartRate", "intensity",
                                           "source", "healthKitId"}));
    const QVariantMap stored = records::toVariantMap(written);
    // An unset source is written as null rather than as empty text.
    QVERIFY(records::isNull(stored.value("source")));
    const ActivityModel back = ActivityModel::fromFirestore(QStringLiteral("a1"), stored);
    // Read back, a null source gives the text manual, distance reads as 0 and heart rate as
    // absent.
    QCOMPARE(back.sourceText(), QStringLiteral("manual"));
    QCOMPARE(back.distance, std::optional<double>(0));
    QVERIFY(!back.heartRate);
    QCOMPARE(back.timestamp, manual.timestamp);
}

void TestModels::stepsEquality()
{
    const QVariantMap doc{{"userId", "u1"}, {"date", "2025-03-04"}, {"steps", i64(8000)}, {"timestamp", ts(1741082400)}};
    // Both reads use the same id and document, so they must be equal and hash alike.
    const StepsModel a = StepsModel::fromFirestore(QStringLiteral("u1_2025-03-04"), doc);
    const StepsModel b = StepsModel::fromFirestore(QStringLiteral("u1_2025-03-04"), doc);
    // A missing source takes the default source text.
    QCOMPARE(a.source, QStringLiteral("apple_health"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // Changing only the source breaks equality, so source takes part in ==.
    StepsModel c = b;
    c.source = QStringLiteral("manual");
    QVERIFY(!(a == c));
    // toString lists id, userId, date, steps and source, but not the timestamp.
    QCOMPARE(a.toString(), QStringLiteral("StepsModel(id: u1_2025-03-04, userId: u1, date: 2025-03-04, steps: 8000, source: apple_health)"));
    QCOMPARE(keysOf(a.toFirestoreOrdered()), (QStringList{"userId", "date", "steps", "timestamp", "source"}));
    // A document with only a timestamp gives 0 steps and an empty user.
    const StepsModel empty = StepsModel::fromFirestore(QStringLiteral("x"), {{"timestamp", ts(1)}});
    QCOMPARE(empty.steps, 0);
    QVERIFY(empty.userId.isEmpty());
}

void TestModels::trainingList_data()
{
    // Each row gives an activity name and the emoji the unified item must show for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("emoji");
    // A person joined to the male sign (ZWJ) draws as one sign.
    QTest::newRow("english word") << "walking" << "\U0001F6B6\u200D\u2642\uFE0F";
    QTest::newRow("capitals") << "CYCLING" << "\U0001F6B4\u200D\u2642\uFE0F";
    // Two English words match no emoji here, so the default lightning sign comes back.
    QTest::newRow("two english words") << "cycling outdoors" << "⚡";
    QTest::newRow("arabic after another word") << "تمرين دراجة" << "\U0001F6B4\u200D\u2642\uFE0F";
    QTest::newRow("arabic inside") << "المشي السريع" << "\U0001F6B6\u200D\u2642\uFE0F";
    QTest::newRow("walking before running") << "مشي ثم جري" << "\U0001F6B6\u200D\u2642\uFE0F";
    QTest::newRow("running") << "Running" << "\U0001F3C3\u200D\u2642\uFE0F";
    QTest::newRow("swimming") << "سباحة" << "\U0001F3CA\u200D\u2642\uFE0F";
    QTest::newRow("yoga") << "Yoga" << "\U0001F9D8\u200D\u2642\uFE0F";
    QTest::newRow("strength") << "قوة" << "💪";
    QTest::newRow("dance") << "Dance" << "💃";
    // An unknown name gets the same default.
    QTest::newRow("unknown") << "Rowing" << "⚡";
}

void TestModels::trainingList()
{
    QFETCH(QString, name);
    QFETCH(QString, emoji);
    // Only the fields the unified item reads are set.
    ActivityModel a;
    a.id = QStringLiteral("a1");
    a.name = name;
    a.caloriesBurned = 120;
    a.duration = 40;
    a.source = QStringLiteral("Apple Health");
    // The item takes its calories from caloriesBurned and its source text unchanged, and has no
    // set count.
    const UnifiedWorkoutItem item = UnifiedWorkoutItem::fromActivity(a);
    QCOMPARE(item.emoji, emoji);
    QCOMPARE(toString(item.type), QStringLiteral("WorkoutItemType.simpleActivity"));
    QCOMPARE(item.calories, 120);
    QCOMPARE(item.source, QStringLiteral("Apple Health"));
    QVERIFY(!item.setCount);

    // A session without a completion time is placed at its creation time.
    QVariantMap doc = olderSessionDoc();
    // The older fixture has created_at in milliseconds and no completed_at.
    ExerciseSession s = ExerciseSession::fromFirestore(QStringLiteral("s1"), doc);
    UnifiedWorkoutItem fromSession = UnifiedWorkoutItem::fromSession(s, 90, 25);
    QCOMPARE(fromSession.timestamp, s.createdAt);
    // The two sets give a set count of 2, and the title is the exercise name.
    QCOMPARE(fromSession.setCount, std::optional<int>(2));
    QCOMPARE(fromSession.emoji, QStringLiteral("🏋️"));
    QCOMPARE(fromSession.source, QStringLiteral("workout_plan"));
    QCOMPARE(fromSession.title, QStringLiteral("Bench press"));
    // Once completed_at is set, the item's time is that completion time in milliseconds instead of
    // the creation time.
    doc.insert("completed_at", i64(1741086000000));
    s = ExerciseSession::fromFirestore(QStringLiteral("s1"), doc);
    QCOMPARE(UnifiedWorkoutItem::fromSession(s, 90, 25).timestamp.toMSecsSinceEpoch(), 1741086000000LL);
}

// ---- meals -------------------------------------------------------------------------------------

void TestModels::mealRoundTrip()
{
    // The document id becomes the meal id.
    const MealModel m = MealModel::fromFirestore(QStringLiteral("m1"), mealDoc());
    QCOMPARE(m.id, QStringLiteral("m1"));
    // The time that is read is placed in the clock's zone.
    QCOMPARE(m.timestamp.timeZone(), QTimeZone(3 * 3600));
    // Numbers keep their stored type: calories as a real, protein as an integer.
    QVERIFY(m.calories == Num::real(320.0));
    QVERIFY(m.protein == Num::integer(12));
    const OrderedFields out = m.toFirestoreOrdered();
    QCOMPARE(keysOf(out), kMealOrder);
    // The portion and each component have their own write order.
    QCOMPARE(keysOf(m.portion->toOrderedMap()),
             (QStringList{"productId", "barcode", "brand", "unit", "servingSize", "servingsTotal", "amount", "mode", "per"}));
    QCOMPARE(keysOf(m.components.first().toOrderedMap()), (QStringList{"name", "calories", "protein", "carbs", "fat"}));
    // The round trip must reproduce the fixture exactly, the nanosecond part of the timestamp
    // included.
    QVariantMap expected = mealDoc();
    expected.insert("timestamp", ts(1741082400, 123000000));
    COMPARE_DOC(m.toFirestore(), expected);
    // The id is not part of the stored meal.
    QVERIFY(!m.toFirestore().contains("id"));

    // The saved-meal form drops the state fields status, error_message and reanalyzed and puts the
    // id first.
    const OrderedFields saved = m.toFirestoreForAddingSavedMealsOrdered();
    QStringList savedOrder = kMealOrder;
    savedOrder.removeAll("status");
    savedOrder.removeAll("error_message");
    savedOrder.removeAll("reanalyzed");
    savedOrder.prepend("id");
    QCOMPARE(keysOf(saved), savedOrder);
    QCOMPARE(saved.first().second.toString(), QStringLiteral("m1"));

    // Read back as a saved meal it takes the defaults it lacks.
    const MealModel back = MealModel::fromFirestore(QStringLiteral("s1"), m.toFirestoreForAddingSavedMeals(), QStringLiteral("saved_meals"));
    QCOMPARE(back.status, QStringLiteral("completed"));
    // A missing error message and a missing reanalyzed flag read as absent.
    QVERIFY(!back.errorMessage && !back.reanalyzed);
    QVERIFY(back.portion == m.portion);
}

void TestModels::mealDefaults()
{
    // A meal stored with nothing but a timestamp.
    const MealModel m = MealModel::fromFirestore(QStringLiteral("m2"), {{"timestamp", ts(1741082400)}});
    QCOMPARE(m.name, QString());
    // Missing texts read as empty text, not as absent; legacy saved meals differ, as userRoundTrip
    // shows.
    QCOMPARE(m.source, std::optional<QString>(QString()));
    QCOMPARE(m.emoji, std::optional<QString>(QString()));
    QCOMPARE(m.prompt, std::optional<QString>(QString()));
    // Missing numbers read as the integer 0 while a missing quantity reads as the real 1.0, and
    // each is written back with that type.
    QVERIFY(m.calories == Num::integer(0) && m.fat == Num::integer(0) && m.healthScore == Num::integer(0));
    QCOMPARE(m.mealType, QStringLiteral("snack"));
    QVERIFY(m.quantity == Num::real(1.0));
    QCOMPARE(m.status, QStringLiteral("completed"));
    QVERIFY(m.components.isEmpty() && m.reactions.isEmpty());
    QVERIFY(!m.portion && !m.imageUrl && !m.notes);
    COMPARE_DOC(m.toFirestore().value("quantity"), real(1.0));
    COMPARE_DOC(m.toFirestore().value("calories"), i64(0));

    // A meal the app creates: logged now, fields left out written as null.
    const MealModel created = MealModel::create();
    QCOMPARE(created.timestamp, Clock::now());
    const QVariantMap doc = created.toFirestore();
    for (const char *key : {"imageUrl", "source", "emoji", "prompt", "notes", "error_message", "reanalyzed", "portion"})
        QVERIFY2(records::isNull(doc.value(key)), key);
}

void TestModels::portionArithmetic_data()
{
    // Each row gives a portion map and the figures derived from it.
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<double>("servings");
    QTest::addColumn<qint64>("calories");
    QTest::addColumn<qint64>("fat");
    QTest::addColumn<double>("totalAmount");
    const QVariantMap per{{"calories", real(123.6)}, {"protein", i64(3)}, {"carbs", i64(20)}, {"fat", real(1.5)}};
    // Servings = amount ÷ serving size = 250 ÷ 100 = 2.5; calories = 123.6 × 2.5 = 309; fat = 1.5
    // × 2.5 = 3.75, rounded to 4; total amount = 100 × 4 servings = 400.
    QTest::newRow("two and a half servings")
        << QVariantMap{{"servingSize", i64(100)}, {"servingsTotal", i64(4)}, {"amount", i64(250)}, {"per", per}}
        << 2.5 << qint64(309) << qint64(4) << 400.0;
    // One serving: 123.6 rounds to 124, 1.5 rounds half away from zero to 2, and with no
    // servingsTotal the total amount is 30 × 1.
    QTest::newRow("one serving, half rounds away")
        << QVariantMap{{"servingSize", real(30.0)}, {"amount", real(30.0)}, {"per", per}} << 1.0 << qint64(124) << qint64(2) << 30.0;
    // A zero serving size gives zero servings rather than a division by zero, and a total amount
    // of zero.
    QTest::newRow("zero serving size")
        << QVariantMap{{"servingSize", i64(0)}, {"amount", i64(50)}, {"per", per}} << 0.0 << qint64(0) << qint64(0) << 0.0;
    // Without a serving size 100 is used: 200 ÷ 100 = 2 servings and a total of 100 × 1; without
    // per values every figure is 0.
    QTest::newRow("no per map") << QVariantMap{{"amount", i64(200)}} << 2.0 << qint64(0) << qint64(0) << 100.0;
    // An empty map gives zero servings and the default total of 100.
    QTest::newRow("defaults") << QVariantMap{} << 0.0 << qint64(0) << qint64(0) << 100.0;
    // 1e300 ÷ 1e-300 overflows a double, yet servings come out 0 and the figures stay finite.
    QTest::newRow("overflowing figures stay defined")
        << QVariantMap{{"servingSize", real(1e-300)}, {"amount", real(1e300)}, {"per", per}} << 0.0 << qint64(0) << qint64(0) << 1e-300;
    // 1e300 servings times the per-serving values exceed qint64, so calories and fat saturate at
    // its maximum.
    QTest::newRow("saturated figures")
        << QVariantMap{{"servingSize", i64(1)}, {"amount", real(1e300)}, {"per", per}} << 1e300
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() << 1.0;
}

void TestModels::portionArithmetic()
{
    QFETCH(QVariantMap, map);
    QFETCH(double, servings);
    QFETCH(qint64, calories);
    QFETCH(qint64, fat);
    QFETCH(double, totalAmount);
    const MealPortion p = MealPortion::fromMap(map);
    QCOMPARE(p.servings(), servings);
    QCOMPARE(p.calories(), calories);
    QCOMPARE(p.fat(), fat);
    QCOMPARE(p.totalAmount(), totalAmount);

    // copyWith sets a new amount and mode and keeps the per values, size and unit.
    const MealPortion changed = p.copyWith(60.0, QStringLiteral("servings"));
    QCOMPARE(changed.amountValue(), 60.0);
    QCOMPARE(changed.mode, QStringLiteral("servings"));
    QVERIFY(changed.per == p.per && changed.servingSize == p.servingSize && changed.unit == p.unit);
    // Passing no amount keeps the old one.
    QCOMPARE(p.copyWith(std::nullopt, QStringLiteral("servings")).amount, p.amount);
}

void TestModels::fromProduct_data()
{
    // Each row gives a product map, whether the amount or the servings count was typed, both
    // figures, the language flag, and expected fields of the written meal and its portion; fields
    // not listed go unchecked.
    QTest::addColumn<QVariantMap>("product");
    QTest::addColumn<bool>("useAmount");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("servings");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QVariantMap>("expectMeal");     // fields of toFirestore to check
    QTest::addColumn<QVariantMap>("expectPortion");

    // A full product whose barcode is stored as an integer and whose serving size is the integer
    // 100.
    const QVariantMap full{{"id", "p1"}, {"barcode", i64(6281000)}, {"product_name_ar", "حليب"},
                           {"product_name_en", "Milk"}, {"brand_name_ar", "المراعي"}, {"brand_name_en", "Almarai"},
                           {"img_link", "https://img/p1.png"}, {"serving_size_unit", "ml"}, {"calories", real(123.6)},
                           {"protein_g", real(3.4)}, {"carbs_g", real(4.5)}, {"fat_g", i64(3)},
                           {"serving_size_number", i64(100)}, {"total_servings", real(10.0)}};
    // 250 ÷ 100 gives a quantity of 2.5; the meal holds per-serving values rounded to integers
    // (123.6 to 124, 4.5 to 5), the integer barcode is written as text, the serving size as a
    // real, and the time is the clock's fixed instant.
    QTest::newRow("typed amount")
        << full << true << 250.0 << 0.0 << true
        << QVariantMap{{"name", "Milk"}, {"calories", i64(124)}, {"protein", i64(3)}, {"carbs", i64(5)}, {"fat", i64(3)},
                       {"quantity", real(2.5)}, {"source", "barcode"}, {"imageUrl", "https://img/p1.png"},
                       {"status", "completed"}, {"health_score", i64(0)}, {"emoji", null()}, {"prompt", null()},
                       {"notes", null()}, {"error_message", null()}, {"reanalyzed", null()}, {"mealType", "lunch"},
                       {"date", "2025-03-04"}, {"userId", "u1"}, {"timestamp", ts(1741082400)}}
        << QVariantMap{{"productId", "p1"}, {"barcode", "6281000"}, {"brand", "المراعي"}, {"unit", "ml"},
                       {"servingSize", real(100.0)}, {"servingsTotal", real(10.0)}, {"amount", real(250.0)},
                       {"mode", "amount"},
                       {"per", QVariantMap{{"calories", real(123.6)}, {"protein", real(3.4)}, {"carbs", real(4.5)}, {"fat", i64(3)}}}};
    // Servings typed: amount = 30 × 1.5 = 45 in servings mode; with no English name the Arabic one
    // is used, with no unit the translated gram text, and servingsTotal defaults to 1.0.
    QTest::newRow("servings of a 30 g serving")
        << QVariantMap{{"serving_size_number", i64(30)}, {"product_name_ar", "بسكويت"}, {"brand_name_en", "Lu"}}
        << false << 0.0 << 1.5 << true
        << QVariantMap{{"name", "بسكويت"}, {"quantity", real(1.5)}, {"calories", i64(0)}, {"imageUrl", null()}}
        << QVariantMap{{"amount", real(45.0)}, {"mode", "servings"}, {"brand", "Lu"}, {"unit", "gram"},
                       {"productId", null()}, {"barcode", null()}, {"servingsTotal", real(1.0)}};
    // A zero serving size is replaced by 100, so a typed 50 gives a quantity of 0.5; the zero
    // servingsTotal is kept.
    QTest::newRow("serving size zero uses 100")
        << QVariantMap{{"serving_size_number", i64(0)}, {"total_servings", i64(0)}, {"product_name_en", "Bar"}}
        << true << 50.0 << 0.0 << false
        << QVariantMap{{"name", "Bar"}, {"quantity", real(0.5)}}
        << QVariantMap{{"servingSize", real(100.0)}, {"servingsTotal", real(0.0)}};
    // A negative serving size is replaced by 100 as well; a real id is written as its number text,
    // 12.0, and a missing name gives empty text.
    QTest::newRow("negative serving size uses 100")
        << QVariantMap{{"serving_size_number", real(-5.0)}, {"id", real(12.0)}}
        << true << 100.0 << 0.0 << false
        << QVariantMap{{"name", ""}, {"quantity", real(1.0)}}
        << QVariantMap{{"servingSize", real(100.0)}, {"productId", "12.0"}};
    // With the language flag off the Arabic name is taken; 2 servings × 100 gives an amount of
    // 200.
    QTest::newRow("arabic name preferred in arabic")
        << full << false << 0.0 << 2.0 << false
        << QVariantMap{{"name", "حليب"}, {"quantity", real(2.0)}}
        << QVariantMap{{"amount", real(200.0)}};
    // Product documents come from outside the app: a number written as text
    // is that number, any other wrong type counts as absent.
    QTest::newRow("calories written as text")
        << QVariantMap{{"calories", text("12")}, {"protein_g", text("2.5")}} << false << 0.0 << 1.0 << true
        << QVariantMap{{"calories", i64(12)}, {"protein", i64(3)}}
        << QVariantMap{{"per", QVariantMap{{"calories", i64(12)}, {"protein", real(2.5)}, {"carbs", i64(0)}, {"fat", i64(0)}}}};
    // An integer id is written as text, a non-text English name is passed over for the Arabic one,
    // and a boolean size, a list unit and a map fat count as absent.
    QTest::newRow("fields of another type")
        << QVariantMap{{"id", i64(7)}, {"product_name_en", i64(1)}, {"product_name_ar", "تمر"}, {"serving_size_number", QVariant(true)},
                       {"serving_size_unit", QVariantList{}}, {"fat_g", QVariantMap{}}}
        << false << 0.0 << 1.0 << true
        << QVariantMap{{"name", "تمر"}, {"fat", i64(0)}}
        << QVariantMap{{"productId", "7"}, {"servingSize", real(100.0)}, {"unit", "gram"}};
}

void TestModels::fromProduct()
{
    QFETCH(QVariantMap, product);
    QFETCH(bool, useAmount);
    QFETCH(double, amount);
    QFETCH(double, servings);
    QFETCH(bool, english);
    QFETCH(QVariantMap, expectMeal);
    QFETCH(QVariantMap, expectPortion);
    const MealModel m = MealModel::fromProduct(useAmount, QStringLiteral("2025-03-04"), QStringLiteral("lunch"),
                                               product, QStringLiteral("u1"), amount, servings, english, enTr);
    // A meal made from a product has no id yet and starts with no components or reactions.
    QVERIFY(m.id.isEmpty());
    QVERIFY(m.components.isEmpty() && m.reactions.isEmpty());
    const QVariantMap doc = m.toFirestore();
    // Only the listed fields are compared.
    for (auto it = expectMeal.cbegin(); it != expectMeal.cend(); ++it) COMPARE_DOC(doc.value(it.key()), it.value());
    const QVariantMap portion = doc.value("portion").toMap();
    for (auto it = expectPortion.cbegin(); it != expectPortion.cend(); ++it)
        COMPARE_DOC(portion.value(it.key()), it.value());
    // Totals: the rounded per-serving values times the servings eaten.
    QCOMPARE(m.quantityValue(), m.portion->servings());
}

void TestModels::fromProductRefusesBadValues()
{
    // A serving size of 1e300 lets every typed figure push the products toward overflow.
    auto call = [](double amount, double servings, bool useAmount) {
        MealModel::fromProduct(useAmount, QStringLiteral("2025-03-04"), QStringLiteral("lunch"),
                               {{"serving_size_number", real(1e300)}}, QStringLiteral("u1"), amount, servings, true, enTr);
    };
    // A NaN amount is refused.
    QVERIFY_THROWS_EXCEPTION(RecordError, call(std::nan(""), 1, true));
    // Infinite servings are refused.
    QVERIFY_THROWS_EXCEPTION(RecordError, call(1, INFINITY, false));
    QVERIFY_THROWS_EXCEPTION(RecordError, call(1, 1e300, false)); // servings x size overflows
}

void TestModels::logAgainAndEdit()
{
    const MealModel saved = MealModel::fromFirestore(QStringLiteral("abc"), mealDoc());
    // Moves the clock an hour past the fixed instant; cleanup moves it back.
    Clock::advance(3600 * 1000);
    // The copy is a new entry: no id, the current time, the given type and day, and a source
    // naming the saved meal's id.
    const MealModel again = saved.copyForNewDay(QStringLiteral("dinner"), QStringLiteral("2025-03-05"));
    QVERIFY(again.id.isEmpty());
    QCOMPARE(again.timestamp, Clock::now());
    QCOMPARE(again.mealType, QStringLiteral("dinner"));
    QCOMPARE(again.date, QStringLiteral("2025-03-05"));
    QCOMPARE(again.source, std::optional<QString>(QStringLiteral("from_saved:abc")));
    // The new entry starts its own life.
    QVERIFY(again.reactions.isEmpty());
    QCOMPARE(again.status, QStringLiteral("completed"));
    QVERIFY(!again.errorMessage);
    QVERIFY(!again.reanalyzed);
    // The food itself is carried over.
    QVERIFY(again.portion == saved.portion);
    QVERIFY(again.components == saved.components);
    QCOMPARE(again.name, saved.name);
    QVERIFY(again.calories == saved.calories && again.quantity == saved.quantity);
    QCOMPARE(again.imageUrl, saved.imageUrl);
    QCOMPARE(again.userId, saved.userId);

    // An edit keeps everything it does not change, reactions and state included.
    MealChanges changes;
    // Only the fields set in changes are replaced.
    changes.name = QStringLiteral("Renamed");
    changes.quantity = Num::real(2.0);
    // notes is given explicitly as an empty value, and the edited meal has no notes.
    changes.notes = std::optional<QString>();
    const MealModel edited = saved.copyWith(changes);
    QCOMPARE(edited.name, QStringLiteral("Renamed"));
    QVERIFY(edited.quantity == Num::real(2.0));
    QCOMPARE(edited.id, saved.id);
    QCOMPARE(edited.reactions, saved.reactions);
    QCOMPARE(edited.status, saved.status);
    QCOMPARE(edited.timestamp, saved.timestamp);
    QVERIFY(!edited.notes);
}

// ---- recipes -------------------------------------------------------------------------------------

void TestModels::recipeIngredientsAndSteps()
{
    // Lines with names (one name short) win over the map list.
    QVariantMap doc{
        {"ingredient_line_ar", QVariantList{"2 كوب أرز", "1 ملعقة ملح", "ماء"}},
        {"ingredient_names_ar", QVariantList{"أرز", "ملح"}},
        {"ingredient_optional", QVariantList{false, true}},
        {"ingredients", QVariantList{QVariantMap{{"name", "ignored"}}}},
        {"ingredient_line_en", QVariantList{"2 cups rice"}},
        {"ingredient_names", QVariantList{"rice"}},
        {"step_time_min", QVariantList{i64(5), i64(10)}},
        {"instructions_ar", QVariantMap{{"2", "اطبخ"}, {"1", "اغسل"}, {"x", "قدّم"}, {"0", "صفر"}}},
        {"instructions", QVariantList{"list ignored"}},
    };
    // Three Arabic lines against two names: the third line gets no name, keeps the whole line as
    // its amount, and is not optional because the optional list has only two entries.
    RecipeModel r = RecipeModel::fromFirestore(QStringLiteral("r1"), doc);
    QCOMPARE(r.ingredientsAr.size(), 3);
    QCOMPARE(r.ingredientsAr[1].name, QStringLiteral("ملح"));
    QVERIFY(r.ingredientsAr[1].optional);
    QCOMPARE(r.ingredientsAr[2].name, QString());
    QCOMPARE(r.ingredientsAr[2].amount, QStringLiteral("ماء"));
    QCOMPARE(r.ingredientsAr[2].unit, QString());
    QVERIFY(!r.ingredientsAr[2].optional);
    // The English ingredients come from the English line and name lists, one entry.
    QCOMPARE(r.ingredientsEn.size(), 1);
    QVERIFY(!r.ingredientsEn[0].optional);
    QList<qint64> numbers;
    QList<int> minutes;
    // Steps come out sorted by number; step n takes its minutes from step_time_min[n - 1], so step
    // 0 gets 0, step 1 gets 5 and step 2 gets 10.
    for (const auto &s : r.instructionsAr) { numbers << s.stepNumber; minutes << s.minutes; }
    QCOMPARE(numbers, (QList<qint64>{0, 1, 1, 2}));   // "x" counts as step 1
    QCOMPARE(minutes, (QList<int>{0, 5, 5, 10}));
    // The instructions list is not read as English steps here.
    QVERIFY(r.instructionsEn.isEmpty());
    // With no English steps, the English request falls back to the Arabic ones.
    QCOMPARE(r.instructions(true), r.instructionsAr);
    // title puts the step number into the translated template; time appends the minute unit.
    QCOMPARE(r.instructionsAr[1].title(enTr), QStringLiteral("Step 1"));
    QCOMPARE(r.instructionsAr[3].time(enTr), QStringLiteral("10 minute"));

    // The older shape: a list of ingredient maps.
    doc = {{"ingredients", QVariantList{QVariantMap{{"name", "Oats"}, {"amount", "1"}, {"unit", "cup"}, {"optional", true}},
                                        QVariantMap{{"name", "Milk"}}}},
           {"instructions", QVariantMap{{"1", "Mix"}, {"3", "Eat"}}}, {"step_time_min", QVariantList{i64(2)}}};
    // A list of ingredient maps fills the Arabic list; the English list stays empty and the
    // English request falls back to the Arabic one.
    r = RecipeModel::fromFirestore(QStringLiteral("r2"), doc);
    QCOMPARE(r.ingredientsAr.size(), 2);
    // toMap gives the stored fields back; the ordered form writes name, amount, unit and optional
    // in that order.
    QCOMPARE(r.ingredientsAr[0].toMap(), (QVariantMap{{"name", "Oats"}, {"amount", "1"}, {"unit", "cup"}, {"optional", true}}));
    QCOMPARE(keysOf(r.ingredientsAr[0].toOrderedMap()), (QStringList{"name", "amount", "unit", "optional"}));
    QCOMPARE(r.ingredientsAr[1].amount, QString());
    QVERIFY(r.ingredientsEn.isEmpty());
    QCOMPARE(r.ingredients(true), r.ingredientsAr);
    // The instructions map fills the English steps; step 3 looks up step_time_min[2], which is
    // missing, so it gets 0.
    QCOMPARE(r.instructionsEn.size(), 2);
    QCOMPARE(r.instructionsEn[1].minutes, 0);
    QCOMPARE(r.instructions(true), r.instructionsEn);
    QCOMPARE(r.instructions(false), r.instructionsAr);
}

void TestModels::recipeAccessors()
{
    // The document id becomes the recipe id.
    RecipeModel r = RecipeModel::fromFirestore(QStringLiteral("doc1"), recipeDoc());
    QCOMPARE(r.id, QStringLiteral("doc1"));
    // 12.9 preparation minutes read as 12, while 250.5 calories round to 251.
    QCOMPARE(r.prepTimeMin, 12);
    QCOMPARE(r.nutrition.calories, 251);
    QCOMPARE(r.nutrition.protein, 10);
    // The English name is title-cased from the stored lower-case text.
    QCOMPARE(r.name(true), QStringLiteral("Green Salad"));
    QCOMPARE(r.name(false), QStringLiteral("سلطة"));
    // intermediate maps to the medium difficulty text.
    QCOMPARE(r.difficulty(enTr), QStringLiteral("Medium"));
    QCOMPARE(r.prepTime(enTr), QStringLiteral("12 minute"));
    // The total of 12 + 5 = 17 uses the plural duration text, the preparation time the single
    // unit.
    QCOMPARE(r.totalTime(enTr), QStringLiteral("17 minutes"));
    // The microseconds in created_at are kept only to the millisecond, 123.
    QCOMPARE(r.createdAt.toUTC(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 123), QTimeZone::utc()));
    QVERIFY(!r.isPublic);
    QCOMPARE(r.source, std::optional<QString>(QStringLiteral("coach_ai")));

    // A stored id field, the original English name, an empty emoji and an unknown difficulty check
    // the overrides and defaults.
    QVariantMap doc{{"id", "own-id"}, {"name_en_original", "two  words 9lives"}, {"emoji", ""}, {"difficulty", "expert"}};
    r = RecipeModel::fromFirestore(QStringLiteral("doc2"), doc);
    QCOMPARE(r.id, QStringLiteral("own-id"));
    // Each word gets a capital first letter; the double space stays, and 9lives, which starts with
    // a digit, is left as written.
    QCOMPARE(r.name(true), QStringLiteral("Two  Words 9lives"));
    // An empty emoji takes the default plate emoji.
    QCOMPARE(r.emoji, QStringLiteral("🍽️"));
    QCOMPARE(r.difficulty(enTr), QStringLiteral("expert"));
    // A missing created_at reads as the clock's current time; servings default to 1 and the recipe
    // to public.
    QCOMPARE(r.createdAt, Clock::now());
    QCOMPARE(r.servings, 1);
    QVERIFY(r.isPublic);

    // Two empty names give an empty name; an empty English name with an Arabic one falls back to
    // the Arabic.
    doc = {{"name_ar", ""}, {"name", ""}};
    r = RecipeModel::fromFirestore(QStringLiteral("doc3"), doc);
    QCOMPARE(r.name(true), QString());
    doc = {{"name_ar", "كبسة"}, {"name", ""}};
    QCOMPARE(RecipeModel::fromFirestore(QStringLiteral("doc4"), doc).name(true), QStringLiteral("كبسة"));
}

void TestModels::mealPlanDay()
{
    // A plan day holding one planned meal.
    const QVariantMap doc{{"userId", "u1"}, {"date", "2025-03-04"},
                          {"meals", QVariantList{QVariantMap{{"recipeId", "r1"}, {"calories", real(250.5)}, {"servings", i64(2)}}}}};
    QCOMPARE(MealPlanDay::fromFirestore(QStringLiteral("u1_2025-03-04"), doc).date, QStringLiteral("2025-03-04"));
    const PlannedMeal p = PlannedMeal::fromMap(doc.value("meals").toList().first().toMap());
    // 250.5 calories round to 251, a missing slot reads as snack, and the integer servings are
    // held as a double.
    QCOMPARE(p.calories, 251);
    QCOMPARE(p.slot, QStringLiteral("snack"));
    QCOMPARE(p.servings, 2.0);
    // An empty document reads without error and with no date.
    QCOMPARE(MealPlanDay::fromFirestore(QStringLiteral("x"), {}).date, QString());
}

void TestModels::exerciseAccessors()
{
    // The fixture has no structure field, so the default repetition_based applies.
    const ExerciseModel e = ExerciseModel::fromFirestore(QStringLiteral("e1"), exerciseDoc());
    QVERIFY(!e.isTimeBased());
    QCOMPARE(e.structure, QStringLiteral("repetition_based"));
    // English names on, Arabic UI: only the name turns English.
    QCOMPARE(e.name(false, true), QStringLiteral("Push-up"));
    QCOMPARE(e.primaryMuscle(false), QStringLiteral("الصدر"));
    QCOMPARE(e.steps(false), QStringList{QStringLiteral("انزل")});
    QCOMPARE(e.name(false, false), QStringLiteral("ضغط"));
    // English UI: empty English values fall back to Arabic, then to the labels.
    QCOMPARE(e.primaryMuscle(true), QStringLiteral("الصدر"));
    QCOMPARE(e.steps(true), QStringList{QStringLiteral("انزل")});
    // Equipment summaries join the labels, with a Latin comma in English and an Arabic comma in
    // Arabic.
    QCOMPARE(e.equipmentSummary(true, enTr), QStringLiteral("Mat, Bench"));
    QCOMPARE(e.equipmentSummary(false, enTr), QStringLiteral("حصيرة، مقعد"));
    // levelAr translates the beginner level through the translation function it is given, here
    // English.
    QCOMPARE(e.levelAr(enTr), QStringLiteral("Beginner"));

    // An empty name, empty muscle field and empty label lists plus a time-based structure push
    // each accessor to its next fallback.
    QVariantMap doc = exerciseDoc();
    doc.insert("name_en", "");
    doc.insert("primary_muscle_ar", "");
    doc.insert("equipment_labels_ar", QVariantList{});
    doc.insert("equipment_labels_en", QVariantList{});
    doc.insert("structure", "time_based");
    ExerciseModel other = ExerciseModel::fromFirestore(QStringLiteral("e2"), doc);
    // An empty English name gives the Arabic one.
    QCOMPARE(other.name(false, true), QStringLiteral("ضغط"));
    // With both primary muscle fields empty, the first English muscle label is used.
    QCOMPARE(other.primaryMuscle(true), QStringLiteral("Chest"));
    // Empty label lists give an empty summary even with one equipment entry.
    QCOMPARE(other.equipmentSummary(true, enTr), QString());
    QVERIFY(other.isTimeBased());
    doc.insert("is_bodyweight_only", true);
    // Bodyweight-only gives the no-equipment text.
    QCOMPARE(ExerciseModel::fromFirestore(QStringLiteral("e3"), doc).equipmentSummary(true, enTr), QStringLiteral("No equipment"));
    doc.insert("is_bodyweight_only", false);
    doc.insert("equipment", QVariantList{});
    doc.insert("level", "elite");
    // No equipment and not bodyweight-only gives the unspecified text; an unknown level comes back
    // as stored.
    other = ExerciseModel::fromFirestore(QStringLiteral("e4"), doc);
    QCOMPARE(other.equipmentSummary(true, enTr), QStringLiteral("Unspecified"));
    QCOMPARE(other.levelAr(enTr), QStringLiteral("elite"));
}

// ---- workout plans ---------------------------------------------------------------------------------

void TestModels::planDay()
{
    // Exercises out of order, one with its order as text, one with no reference and one that is
    // not a map; a late flag stored as text and one edit entry.
    const QVariantMap doc{
        {"exercises", QVariantList{QVariantMap{{"order", i64(3)}, {"exercise_id", "squat"}},
                                   QVariantMap{{"order", text("1")}, {"slug", "bench"}},
                                   QVariantMap{{"order", i64(2)}},
                                   text("not a map")}},
        {"title_en", "Legs"}, {"title_ar", ""}, {"is_late", text("true")}, {"edits", QVariantList{QVariantMap{}}},
    };
    // With no date field, the date is taken from the day key that ends the document id.
    const PlanDay d = PlanDay::fromFirestore(QStringLiteral("plan_x_2025-03-04"), doc);
    QVERIFY(d.date);
    QCOMPARE(d.date->date(), QDate(2025, 3, 4));
    // The day starts at midnight in the clock's zone.
    QCOMPARE(d.date->time(), QTime(0, 0));
    QCOMPARE(d.date->timeZone(), QTimeZone(3 * 3600));
    // References are sorted by order, with the text 1 counting as 1; the entry with neither slug
    // nor exercise_id and the non-map entry give none.
    QCOMPARE(d.exerciseRefs(), (QStringList{"bench", "squat"}));
    QCOMPARE(d.type, QStringLiteral("workout"));
    QVERIFY(d.isWorkout());
    // is_late stored as text reads as false; a non-empty edits list marks the day as edited.
    QVERIFY(!d.isLate);
    QVERIFY(d.isEdited);
    QCOMPARE(d.titleFor(true), QStringLiteral("Legs"));
    // The weekday label uses the days translation keys.
    QCOMPARE(d.weekdayLabel(enTr), QStringLiteral("Tuesday"));

    // A stored Timestamp gives the date even though the id ends in no day key; with
    // last_modified_by set to system and no edits, the day is not edited.
    const PlanDay rest = PlanDay::fromFirestore(QStringLiteral("p_garbage"),
                                                {{"type", "rest"}, {"date", ts(1741046400)}, {"exercises", QVariantMap{}},
                                                 {"last_modified_by", "system"}, {"is_late", true}});
    QVERIFY(!rest.isWorkout());
    QVERIFY(rest.isLate);
    QVERIFY(!rest.isEdited);
    QCOMPARE(rest.date->toMSecsSinceEpoch(), 1741046400000LL);
    // With no date field and no day key in the id there is no date, and the weekday label is
    // empty.
    const PlanDay empty = PlanDay::fromFirestore(QStringLiteral("nodate"), {});
    QVERIFY(!empty.date);
    QCOMPARE(empty.weekdayLabel(enTr), QString());
}

void TestModels::planExercise()
{
    // Lenient reading: the text 4 gives 4 sets, and the integer exercise id and reps are kept as
    // text.
    PlanExercise e = PlanExercise::fromMap({{"target_sets", text("4")}, {"exercise_id", i64(12)}, {"target_reps", i64(10)}});
    QCOMPARE(e.targetSets, 4);
    QCOMPARE(e.exerciseId, QStringLiteral("12"));
    QCOMPARE(e.targetReps, QStringLiteral("10"));
    // 3.6 rounds to 4; 1e300 does not fit and gives 0, and a text order does not make the read
    // fail.
    QCOMPARE(PlanExercise::fromMap({{"target_sets", real(3.6)}}).targetSets, 4);
    QCOMPARE(PlanExercise::fromMap({{"target_sets", real(1e300)}, {"order", text("x")}}).targetSets, 0);
    // order is written even when it was not given; the optional fields are written only when set.
    QCOMPARE(keysOf(e.toOrderedMap()), (QStringList{"order", "exercise_id", "target_sets", "target_reps"}));

    // Every field set, with the weight as text and the rest time as a whole real.
    e = PlanExercise::fromMap({{"order", i64(1)}, {"exercise_id", "bench"}, {"target_sets", i64(3)},
                               {"target_reps", "8-12"}, {"target_weight_kg", text("40.5")}, {"rest_seconds", real(90.0)},
                               {"is_warmup", true}});
    QCOMPARE(keysOf(e.toOrderedMap()),
             (QStringList{"order", "exercise_id", "target_sets", "target_reps", "target_weight_kg", "rest_seconds", "is_warmup"}));
    // The weight is written as the real 40.5 and the rest time as the integer 90.
    COMPARE_DOC(e.toMap().value("target_weight_kg"), real(40.5));
    COMPARE_DOC(e.toMap().value("rest_seconds"), i64(90));

    PlanExerciseChanges c;
    c.targetWeightKg = 50;
    // clearWeight wins over the new weight; untouched fields keep their values.
    c.clearWeight = true;
    c.exerciseId = QStringLiteral("squat");
    const PlanExercise copy = e.copyWith(c);
    QVERIFY(!copy.targetWeightKg);
    QCOMPARE(copy.exerciseId, QStringLiteral("squat"));
    QCOMPARE(copy.restSeconds, e.restSeconds);
    QCOMPARE(copy.isWarmup, e.isWarmup);
    QCOMPARE(copy.order, e.order);
    PlanExerciseChanges weightOnly;
    weightOnly.targetWeightKg = 50;
    // Without clearWeight the new weight is taken.
    QCOMPARE(e.copyWith(weightOnly).targetWeightKg, std::optional<double>(50));
}

void TestModels::totalWeeks_data()
{
    // Rows give start and end values and the expected week count.
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<int>("weeks");
    // Weeks = whole days from start to end divided by 7, plus 1: 0 days give 1, 6 give 1, 7 give 2
    // and 13 give 2.
    QTest::newRow("same day") << text("2025-03-04") << text("2025-03-04") << 1;
    QTest::newRow("13 days later") << text("2025-03-04") << text("2025-03-17") << 2;
    QTest::newRow("6 days later") << text("2025-03-04") << text("2025-03-10") << 1;
    QTest::newRow("7 days later") << text("2025-03-04") << text("2025-03-11") << 2;
    // An end before the start, a missing end or an unreadable end gives 0.
    QTest::newRow("end before start") << text("2025-03-04") << text("2025-03-01") << 0;
    QTest::newRow("no end") << text("2025-03-04") << null() << 0;
    QTest::newRow("unparsable end") << text("2025-03-04") << text("soon") << 0;
    // Timestamps work too: 27 days give 27 ÷ 7 = 3, plus 1, so 4.
    QTest::newRow("time stamps") << ts(1741046400) << ts(1741046400 + 27 * 86400) << 4;
}

void TestModels::totalWeeks()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(int, weeks);
    // Also checks that the English title is used and that days_per_week stored as text reads as 4.
    const WorkoutPlanV2 p = WorkoutPlanV2::fromFirestore(QStringLiteral("p1"), {{"start_date", start}, {"end_date", end},
                                                                                {"title_en", "Strength"}, {"title_ar", ""},
                                                                                {"days_per_week", text("4")}});
    QCOMPARE(p.totalWeeks(), weeks);
    QCOMPARE(p.titleFor(true), QStringLiteral("Strength"));
    QCOMPARE(p.daysPerWeek, 4);
}

void TestModels::olderPlan()
{
    WorkoutPlanModel p = WorkoutPlanModel::fromFirestore(QStringLiteral("p1"), olderPlanDoc());
    QCOMPARE(p.weeks, 8);
    QVERIFY(p.inputs.isBodyweightOnly);
    QCOMPARE(p.weekTemplate.size(), 2);
    // Days are found by dow; day 5 is not in the template.
    QCOMPARE(p.getWorkoutForDay(1)->items.first().slug, QStringLiteral("bench-press"));
    QVERIFY(!p.getWorkoutForDay(5));
    // Phase 2 uses its override list; phase 3 has none and uses the template.
    QCOMPARE(p.getScheduleForPhase(2).first().title, QStringLiteral("Deload"));
    QCOMPARE(p.getScheduleForPhase(3), p.weekTemplate);
    QCOMPARE(p.getWorkoutForPhaseAndDay(2, 1)->title, QStringLiteral("Deload"));
    // An override replaces the whole week, so day 2 is missing in phase 2.
    QVERIFY(!p.getWorkoutForPhaseAndDay(2, 2));
    WeekTemplate unspecified;
    // A template without a dow names no day.
    QCOMPARE(unspecified.dayName(enTr), QStringLiteral("Unspecified"));
    QCOMPARE(p.weekTemplate.first().dayName(enTr), QStringLiteral("Monday"));

    // A broken override is reported; entries read before it stay.
    QVariantMap doc = olderPlanDoc();
    // Overrides are read in key order 0, 1, 2, 3: key 0 holds text and leaves no entry, 1 is read,
    // and 2 holds a non-map item and ends the reading, so 3 is not kept even though it is valid.
    doc.insert("weekly_overrides", QVariantMap{{"1", QVariantList{QVariantMap{{"dow", i64(3)}}}},
                                               {"2", QVariantList{i64(5)}},
                                               {"3", QVariantList{QVariantMap{{"dow", i64(4)}}}},
                                               {"0", text("skipped")}});
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error parsing weekly overrides: user_plans/p1: weekly_overrides.2\\[0\\]: "));
    p = WorkoutPlanModel::fromFirestore(QStringLiteral("p1"), doc);
    QVERIFY(p.weeklyOverrides);
    // Only phase 1 remains.
    QCOMPARE(p.weeklyOverrides->keys(), QStringList{QStringLiteral("1")});
    // Overrides stored as text are reported and dropped, so phase 2 falls back to the template.
    doc.insert("weekly_overrides", text("bad"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error parsing weekly overrides: "));
    p = WorkoutPlanModel::fromFirestore(QStringLiteral("p1"), doc);
    QVERIFY(!p.weeklyOverrides);
    QCOMPARE(p.getScheduleForPhase(2), p.weekTemplate);

    // A current-generation document passes through the older reader too.
    const QVariantMap current{{"uid", "u1"}, {"schema_version", i64(2)}, {"status", "active"}, {"created_at", i64(1741082400000)},
                              {"days_per_week", i64(3)}, {"title_en", "Plan"}, {"start_date", "2025-03-04"}};
    // A current-generation plan, with created_at in milliseconds, is still read by the older
    // reader.
    QCOMPARE(WorkoutPlanModel::fromFirestore(QStringLiteral("p2"), current).uid, QStringLiteral("u1"));
}

// ---- sessions ------------------------------------------------------------------------------------

void TestModels::sessionGenerations_data()
{
    // Rows give the stored schema_version, if any, and whether the session counts as current.
    QTest::addColumn<QVariant>("schemaVersion");
    QTest::addColumn<bool>("current");
    QTest::newRow("integer 2") << i64(2) << true;
    // A whole real 2.0 counts like the integer 2, but the text 2 does not.
    QTest::newRow("real 2.0") << real(2.0) << true;
    QTest::newRow("text 2") << text("2") << false;
    QTest::newRow("integer 1") << i64(1) << false;
    QTest::newRow("missing") << QVariant() << false;
}

void TestModels::sessionGenerations()
{
    QFETCH(QVariant, schemaVersion);
    QFETCH(bool, current);
    QVariantMap doc = olderSessionDoc();
    if (schemaVersion.isValid()) doc.insert("schema_version", schemaVersion);
    QCOMPARE(ExerciseSessionV2::isCurrentGeneration(doc), current);
}

void TestModels::sessionsAndSets()
{
    // Current generation: lenient.
    const QVariantMap v2{{"schema_version", i64(2)}, {"uid", i64(5)}, {"plan_id", "p1"}, {"date", "2025-03-04"},
                         {"exercise_id", "bench"}, {"is_completed", true}, {"created_at", real(1741082400000.0)},
                         {"notes", i64(3)}, {"difficulty", text("   ")},
                         {"sets", QVariantList{QVariantMap{{"reps", text("12")}, {"notes", text("  ")}},
                                               QVariantMap{{"reps", real(7.5)}, {"weight_kg", i64(40)}, {"rpe", text("8")}},
                                               text("skip me")}}};
    // The current reader turns wrong types into usable values: the integer uid becomes text, the
    // non-map set is dropped, text reps and rpe become numbers, and 7.5 reps round to 8.
    const ExerciseSessionV2 s = ExerciseSessionV2::fromFirestore(QStringLiteral("u1_2025-03-04_bench"), v2);
    QCOMPARE(s.uid, QStringLiteral("5"));
    QCOMPARE(s.sets.size(), 2);
    QCOMPARE(s.sets[0].reps, 12);
    // Blank text notes and difficulty read as absent; integer notes become text.
    QVERIFY(!s.sets[0].notes);
    // A set writes only the fields it has, here just reps.
    QCOMPARE(keysOf(s.sets[0].toOrderedMap()), QStringList{QStringLiteral("reps")});
    QCOMPARE(s.sets[1].reps, 8);
    QCOMPARE(s.sets[1].weightKg, std::optional<double>(40));
    QCOMPARE(s.sets[1].rpe, std::optional<int>(8));
    // A real created_at in milliseconds is read as an integer.
    QCOMPARE(s.createdAt, std::optional<qint64>(1741082400000));
    QVERIFY(!s.completedAt);
    QCOMPARE(s.notes, std::optional<QString>(QStringLiteral("3")));
    QVERIFY(!s.difficulty);
    QVERIFY(s.isCompleted);

    // Every set field is filled, to check the full write order and a read of the set's own output.
    SetEntryV2 full;
    full.reps = 5;
    full.weightKg = 60;
    full.restSeconds = 120;
    full.rpe = 9;
    full.isWarmup = true;
    full.notes = QStringLiteral("easy");
    full.timestamp = 1741082400000;
    QCOMPARE(keysOf(full.toOrderedMap()),
             (QStringList{"reps", "weight_kg", "rest_seconds", "rpe", "is_warmup", "notes", "timestamp"}));
    // Reading the written map back must give an equal set.
    QCOMPARE(SetEntryV2::fromMap(full.toMap()), full);

    // sets stored as a map instead of a list give no sets.
    const ExerciseSessionV2 noSets = ExerciseSessionV2::fromFirestore(QStringLiteral("x"), {{"sets", QVariantMap{{"reps", i64(1)}}}});
    QVERIFY(noSets.sets.isEmpty());
    QVERIFY(ExerciseSessionV2::fromFirestore(QStringLiteral("x"), {}).uid.isEmpty());

    // Older generation: strict.
    ExerciseSession older = ExerciseSession::fromFirestore(QStringLiteral("s1"), olderSessionDoc());
    // The strict reader on the older fixture keeps phase 2 as stored.
    QCOMPARE(older.phaseNumber, 2);
    // The top weight is 25, from the real set; the volume is 10 × 20 + 8 × 25 = 400.
    QCOMPARE(older.maxWeight(), 25.0);
    QCOMPARE(older.totalVolume(), 400.0);
    QCOMPARE(older.createdAt.toMSecsSinceEpoch(), 1741082400000LL);
    QCOMPARE(keysOf(older.sets[0].toOrderedMap()), (QStringList{"reps", "weight", "rest_time", "notes"}));
    // The integer weight 20 is written back as a real, the rest time stays an integer and the null
    // notes stay null.
    COMPARE_DOC(older.sets[0].toMap(), (QVariantMap{{"reps", i64(10)}, {"weight", real(20.0)}, {"rest_time", i64(90)}, {"notes", null()}}));
    // A session with only a uid reads with defaults: phase 1, day 1 and the clock's current time;
    // with no sets, top weight and volume are 0.
    older = ExerciseSession::fromFirestore(QStringLiteral("s2"), {{"uid", "u1"}});
    QCOMPARE(older.maxWeight(), 0.0);
    QCOMPARE(older.totalVolume(), 0.0);
    QCOMPARE(older.phaseNumber, 1);
    QCOMPARE(older.dayOfWeek, 1);
    QCOMPARE(older.createdAt, Clock::now());
}

// ---- hostile documents --------------------------------------------------------------------------

void TestModels::hostileInput()
{
    // A target names a reader, gives the valid document to mutate, and holds a function that reads
    // and then uses the result.
    struct Target {
        const char *name;
        QVariantMap fixture;
        std::function<void(const QVariantMap &)> read;
    };
    // Serializes an ordered form and returns its size, so the writing code also runs on each
    // accepted document.
    const auto touch = [](const auto &ordered) { return records::toOrderedJson(QVariant::fromValue(ordered)).size(); };
    // Each target reads and then calls the accessors and writers that work on what was read.
    const std::vector<Target> targets{
        {"user", userDoc(), [&](const QVariantMap &d) {
             const UserModel u = UserModel::fromFirestore("u", d);
             touch(u.toFirestoreOrdered());
             u.friendIds();
         }},
        {"meal", mealDoc(), [&](const QVariantMap &d) {
             const MealModel m = MealModel::fromFirestore("m", d);
             touch(m.toFirestoreOrdered());
             touch(m.toFirestoreForAddingSavedMealsOrdered());
             // The copy made for a new day is printed as text too.
             records::toText(QVariant::fromValue(m.copyForNewDay("lunch", "2025-03-04").toFirestoreOrdered()));
             if (m.portion) { m.portion->calories(); m.portion->fat(); m.portion->servings(); m.portion->totalAmount(); }
         }},
        {"product", QVariantMap{{"id", "p"}, {"calories", real(1.5)}, {"serving_size_number", i64(30)}}, [&](const QVariantMap &d) {
             const MealModel m = MealModel::fromProduct(false, "2025-03-04", "lunch", d, "u", 1.0, 2.0, true, enTr);
             touch(m.toFirestoreOrdered());
         }},
        {"portion", mealDoc().value("portion").toMap(), [&](const QVariantMap &d) {
             const MealPortion p = MealPortion::fromMap(d);
             p.calories(); p.protein(); p.carbs(); p.fat(); p.servings(); p.totalAmount();
             touch(p.toOrderedMap());
         }},
        {"water", QVariantMap{{"userId", "u"}, {"date", "d"}, {"amount", i64(1)}, {"timestamp", ts(1)}},
         [&](const QVariantMap &d) { touch(WaterModel::fromFirestore("w", d).toFirestoreOrdered()); }},
        {"steps", QVariantMap{{"steps", i64(1)}, {"timestamp", ts(1)}}, [&](const QVariantMap &d) {
             const StepsModel s = StepsModel::fromFirestore("s", d);
             qHash(s);
             s.toString();
         }},
        {"weight", QVariantMap{{"weight", real(1)}, {"timestamp", ts(1)}},
         [&](const QVariantMap &d) { touch(WeightRecordModel::fromFirestore("w", d).toFirestoreOrdered()); }},
        {"activity", QVariantMap{{"name", "مشي"}, {"timestamp", ts(1)}, {"heartRate", i64(80)}}, [&](const QVariantMap &d) {
             const ActivityModel a = ActivityModel::fromFirestore("a", d);
             touch(a.toFirestoreOrdered());
             UnifiedWorkoutItem::fromActivity(a);
         }},
        {"recipe", recipeDoc(), [&](const QVariantMap &d) {
             const RecipeModel r = RecipeModel::fromFirestore("r", d);
             r.name(true); r.totalTime(enTr); r.difficulty(enTr);
             for (const auto &s : r.instructions(false)) s.title(enTr);
         }},
        {"meal plan", QVariantMap{{"date", "d"}, {"meals", QVariantList{QVariantMap{{"calories", real(2.5)}}}}},
         [&](const QVariantMap &d) { MealPlanDay::fromFirestore("p", d); }},
        {"exercise", exerciseDoc(), [&](const QVariantMap &d) {
             const ExerciseModel e = ExerciseModel::fromFirestore("e", d);
             e.name(true, true); e.primaryMuscle(true); e.equipmentSummary(false, enTr); e.levelAr(enTr);
         }},
        {"plan", QVariantMap{{"start_date", "2025-03-04"}, {"end_date", ts(1741046400)}, {"days_per_week", i64(3)}},
         [&](const QVariantMap &d) { WorkoutPlanV2::fromFirestore("p", d).totalWeeks(); }},
        {"plan day", QVariantMap{{"date", "2025-03-04"}, {"exercises", QVariantList{QVariantMap{{"exercise_id", "x"}}}}},
         [&](const QVariantMap &d) {
             const PlanDay day = PlanDay::fromFirestore("p_2025-03-04", d);
             day.weekdayLabel(enTr);
             for (const auto &e : day.exercises) touch(e.toOrderedMap());
         }},
        {"older plan", olderPlanDoc(), [&](const QVariantMap &d) {
             const WorkoutPlanModel p = WorkoutPlanModel::fromFirestore("p", d);
             // Phases 0 to 3 reach the template and any override list for day 1.
             for (int phase = 0; phase < 4; ++phase) p.getWorkoutForPhaseAndDay(phase, 1);
         }},
        {"session", QVariantMap{{"schema_version", i64(2)}, {"sets", QVariantList{QVariantMap{{"reps", i64(1)}}}}},
         [&](const QVariantMap &d) {
             ExerciseSessionV2::isCurrentGeneration(d);
             for (const auto &s : ExerciseSessionV2::fromFirestore("s", d).sets) touch(s.toOrderedMap());
         }},
        {"older session", olderSessionDoc(), [&](const QVariantMap &d) {
             const ExerciseSession s = ExerciseSession::fromFirestore("s", d);
             s.maxWeight(); s.totalVolume();
             // fromSession works from the times read out of a hostile document.
             UnifiedWorkoutItem::fromSession(s, 1, 1);
         }},
    };

    // Some overrides and saved meals are reported on the console; keep it quiet.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A fixed seed keeps the 1500 documents per target the same on every run.
    Hostile gen(20250304);
    // Counts both outcomes; the test needs each to occur at least once.
    int refused = 0, read = 0;
    for (const Target &t : targets) {
        const QStringList keys = t.fixture.keys();
        for (int i = 0; i < 1500; ++i) {
            // One document in three is a random map built from the fixture's keys; the others are
            // the fixture with changes.
            const QVariantMap doc = (i % 3 == 0) ? gen.map(0, keys) : gen.mutate(t.fixture, keys);
            try {
                // A read passes if it either returns or throws RecordError.
                t.read(doc);
                ++read;
            } catch (const RecordError &e) {
                ++refused;
                // A refusal must still name both the document and the field.
                if (e.document().isEmpty() || e.field().isEmpty()) {
                    // QFAIL returns from the test, so the earlier handler is put back first;
                    // otherwise later output would stay silenced.
                    qInstallMessageHandler(previous);
                    QFAIL(qPrintable(QStringLiteral("%1: error without document or field").arg(t.name)));
                }
            } catch (const std::exception &e) {
                // Any other standard exception fails the test and shows its message.
                qInstallMessageHandler(previous);
                QFAIL(qPrintable(QStringLiteral("%1: unexpected exception %2").arg(t.name, e.what())));
            }
        }
    }
    // Puts the console handler back after the loop.
    qInstallMessageHandler(previous);
    // Both counters must be positive, so the generator reaches both the refusing and the accepting
    // paths.
    QVERIFY(refused > 0);
    QVERIFY(read > 0);
}

// Creates a QCoreApplication rather than a GUI application and runs every test slot; the moc
// include supplies the Q_OBJECT code for a class defined in this file.
QTEST_GUILESS_MAIN(TestModels)
#include "test_models.moc"
