// The embedded database on a year-sized food log: 100,000 meal documents of
// 200 users. Each figure is measured on cloud::Database and, as the floor, on
// hand-written SQL over a plain SQLite table with an index, in the same run.
//
//   ListenerRefresh   a write to one user's day until that day's live listener
//                     has its new snapshot (median and p95 in the counters)
//   OpenAndDayQuery   opening the file and answering the first day query
//   SingleDocCommits  one new meal per commit (items_per_second, wall time)
//   FirstQueryOnNewField  once: indexing a field of all 100,000 meals before the
//                     first query on it answers (longest_step_ms: the longest
//                     the event loop was kept from drawing meanwhile)

#include "cloud/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "support/Latency.h"
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>

using namespace cloud;
using SteadyClock = std::chrono::steady_clock;

namespace {

// 200 users times 500 meals is 100,000 meals. At 4 meals a day each user covers day offsets 0 to
// 124 (500 / 4 = 125 days), which is why the day queries below use i % 125.
constexpr int kUsers = 200;
constexpr int kMealsPerUser = 500;
constexpr int kMealsPerDay = 4;
const QDate kFirstDay(2024, 1, 1);
// Indexed by index % kMealsPerDay, so each day of each user holds one meal of every type, in this
// order.
const char *const kMealTypes[] = {"breakfast", "lunch", "dinner", "snack"};

// One generated meal, which is the source of both the cloud::Database document and the SQLite row,
// so both stores hold the same values.
struct Meal {
    QString id;
    QString userId;
    QString date;
    QString mealType;
    QString name;
    double calories, protein, carbs, fat, quantity;
    qint64 timestampMs;
};

// Zero-padded to three digits, e.g. 7 gives "user007".
QString userId(int u) { return QStringLiteral("user%1").arg(u, 3, 10, QLatin1Char('0')); }

// The index picks the day and the slot. For example, index 9 gives day offset 9 / 4 = 2, type
// "lunch" (9 % 4 = 1) and 11:30 UTC (7 + 4 * 1). The numeric fields are drawn from the shared
// generator, so the order of calls decides the values.
Meal makeMeal(QRandomGenerator &random, int user, int index, const QString &id)
{
    const QDate day = kFirstDay.addDays(index / kMealsPerDay);
    Meal m;
    m.id = id;
    m.userId = userId(user);
    m.date = day.toString(QStringLiteral("yyyy-MM-dd"));
    m.mealType = QString::fromLatin1(kMealTypes[index % kMealsPerDay]);
    m.name = QStringLiteral("Meal %1").arg(random.bounded(1000));
    m.calories = 100 + random.bounded(900.0);
    m.protein = random.bounded(60.0);
    m.carbs = random.bounded(120.0);
    m.fat = random.bounded(50.0);
    m.quantity = 1.0;
    // The four slots fall at 7:30, 11:30, 15:30 and 19:30 UTC.
    m.timestampMs = QDateTime(day, QTime(7 + 4 * (index % kMealsPerDay), 30), Qt::UTC).toMSecsSinceEpoch();
    return m;
}

// Builds the document for cloud::Database. Components is a list of two equal halves of the meal,
// the same pair that componentsJson stores as text for the SQLite floor.
QVariantMap toDocument(const Meal &m)
{
    const QVariantMap component{{"name", m.name + QStringLiteral(" part")}, {"calories", m.calories / 2},
                                {"protein", m.protein / 2}, {"carbs", m.carbs / 2}, {"fat", m.fat / 2}, {"quantity", 1.0}};
    return {{"userId", m.userId},     {"date", m.date},          {"mealType", m.mealType},
            {"name", m.name},         {"calories", m.calories},  {"protein", m.protein},
            {"carbs", m.carbs},       {"fat", m.fat},            {"quantity", m.quantity},
            {"status", "completed"},  {"timestamp", QVariant::fromValue(Timestamp::fromMillis(m.timestampMs))},
            {"components", QVariantList{component, component}}};
}

QByteArray componentsJson(const Meal &m)
{
    QJsonObject c{{"name", m.name + QStringLiteral(" part")}, {"calories", m.calories / 2}, {"protein", m.protein / 2},
                  {"carbs", m.carbs / 2}, {"fat", m.fat / 2}, {"quantity", 1.0}};
    return QJsonDocument(QJsonArray{c, c}).toJson(QJsonDocument::Compact);
}

// Tasks of the database complete at once; this takes their result.
template<typename T>
QCoro::Task<void> grab(QCoro::Task<T> task, std::optional<T> *out)
{
    // Only Error is caught: it is logged and out stays empty, which the caller reads as failure.
    try {
        out->emplace(co_await task);
    } catch (const Error &e) {
        qWarning("%s", e.what());
    }
}
// ok becomes true only when the awaited task finishes without throwing Error.
QCoro::Task<void> grabVoid(QCoro::Task<void> task, bool *ok)
{
    try {
        co_await task;
        *ok = true;
    } catch (const Error &e) {
        qWarning("%s", e.what());
    }
}
// Spins the event loop until the wrapper coroutine finishes, so whatever the task waits on can
// proceed. The wrapper writes into ok on this frame, so this function must not return before the
// wrapper is ready.
bool run(QCoro::Task<void> &&task)
{
    bool ok = false;
    QCoro::Task<void> wrapper = grabVoid(std::move(task), &ok);
    while (!wrapper.isReady()) QCoreApplication::processEvents();
    return ok;
}
// Works like run but hands back the task's result. An empty optional means the task threw Error.
template<typename T>
std::optional<T> value(QCoro::Task<T> &&task)
{
    std::optional<T> out;
    QCoro::Task<void> wrapper = grab(std::move(task), &out);
    while (!wrapper.isReady()) QCoreApplication::processEvents();
    return out;
}

// Built once by setUp before any benchmark runs. The temporary directory holds both database files
// and removes them when g is deleted.
struct Fixture {
    QTemporaryDir dir;
    QString dbFile;
    QString sqlFile;
    std::vector<Meal> meals;
    // The fixed seed makes the generated meals repeat from run to run. Later makeMeal calls in the
    // commit benchmarks draw from this same generator, so their values depend on the order in
    // which benchmarks run.
    QRandomGenerator random{42};
};
// Set by setUp and deleted at the end of main. Every benchmark reads it.
Fixture *g;

void exec(sqlite3 *db, const char *sql)
{
    // Any SQL failure aborts the process, so the floor is never measured on a half-built table.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

const char *kInsertMeal = "INSERT INTO meals VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,'completed',?11,?12)";

// The bind order follows the column order of CREATE TABLE meals in setUp. A change to either must
// be made to both.
void bindMeal(sqlite3_stmt *s, const Meal &m)
{
    bindText(s, 1, m.id);
    bindText(s, 2, m.userId);
    bindText(s, 3, m.date);
    bindText(s, 4, m.mealType);
    bindText(s, 5, m.name);
    sqlite3_bind_double(s, 6, m.calories);
    sqlite3_bind_double(s, 7, m.protein);
    sqlite3_bind_double(s, 8, m.carbs);
    sqlite3_bind_double(s, 9, m.fat);
    sqlite3_bind_double(s, 10, m.quantity);
    sqlite3_bind_int64(s, 11, m.timestampMs);
    const QByteArray json = componentsJson(m);
    // json is local too, so this bind must also copy.
    sqlite3_bind_text(s, 12, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

// Each caller gets its own connection to plain.db and must close it.
sqlite3 *openSql()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(g->sqlFile.toUtf8().constData(), &db) != SQLITE_OK) qFatal("cannot open %s", qPrintable(g->sqlFile));
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");
    return db;
}

// Builds both stores from the same 100,000 meals. The ids come from meals.doc(), so the SQLite
// rows share the Database's ids, and both loads insert in the same shuffled order.
void setUp()
{
    g = new Fixture;
    g->dbFile = g->dir.filePath(QStringLiteral("cloud.db"));
    g->sqlFile = g->dir.filePath(QStringLiteral("plain.db"));
    QString error;
    auto db = Database::open(g->dbFile, &error);
    if (!db) qFatal("%s", qPrintable(error));
    CollectionReference meals = db->collection(QStringLiteral("meals"));
    for (int u = 0; u < kUsers; ++u)
        for (int i = 0; i < kMealsPerUser; ++i) g->meals.push_back(makeMeal(g->random, u, i, meals.doc().id()));
    // Stored in a shuffled order, as a log filled day by day by many users would be.
    std::vector<size_t> order(g->meals.size());
    // order starts as 0 to n-1 and is shuffled with the fixed seed 7, so the insertion order
    // repeats from run to run.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    // The app queries a user's meals from the first sign-in, while the log is
    // still empty, so its fields are indexed before the meals arrive.
    if (!value(meals.whereEqualTo(QStringLiteral("userId"), userId(0)).whereEqualTo(QStringLiteral("date"), QStringLiteral("2024-01-01")).get()))
        qFatal("first query failed");
    const auto started = SteadyClock::now();
    // Commits batches of 500 documents, which makes 200 commits. std::min trims the last batch if
    // the count is not a multiple of 500.
    for (size_t i = 0; i < order.size(); i += 500) {
        WriteBatch batch = db->batch();
        for (size_t j = i; j < std::min(order.size(), i + 500); ++j) {
            const Meal &m = g->meals[order[j]];
            batch.set(meals.doc(m.id), toDocument(m));
        }
        if (!run(batch.commit())) qFatal("load failed");
    }
    // Covers only the Database load, not the SQLite one.
    const double loadSeconds = std::chrono::duration<double>(SteadyClock::now() - started).count();

    sqlite3 *sql = openSql();
    // The floor is one table with a compound index on (userId, date), the same pair that the day
    // queries filter on.
    exec(sql, "CREATE TABLE meals(id TEXT PRIMARY KEY, userId TEXT NOT NULL, date TEXT NOT NULL, mealType TEXT,"
              " name TEXT, calories REAL, protein REAL, carbs REAL, fat REAL, quantity REAL, status TEXT,"
              " timestamp INTEGER, components TEXT)");
    exec(sql, "CREATE INDEX meals_user_date ON meals(userId, date)");
    // One transaction for the whole SQLite load, so the 100,000 inserts are committed once.
    exec(sql, "BEGIN");
    sqlite3_stmt *insert = prepare(sql, kInsertMeal);
    for (size_t i : order) {
        bindMeal(insert, g->meals[i]);
        if (sqlite3_step(insert) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(sql));
        // Reset lets the statement run again with the next meal's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(sql, "COMMIT");
    sqlite3_close(sql);
    // The size printed is that of the Database file alone.
    std::fprintf(stderr, "loaded %zu meals into cloud::Database in %.1f s (%.1f MB with WAL checkpointed)\n",
                 g->meals.size(), loadSeconds, QFileInfo(g->dbFile).size() / 1e6);
}


// ----- (a) a live day listener after a write to that day -----

void BM_ListenerRefresh_Database(benchmark::State &state)
{
    // Arg 1 adds a second live listener on all 500 of user 17's meals, so the day refresh is also
    // measured while that wider query is open.
    const bool alsoUserWide = state.range(0) != 0;
    QString error;
    auto db = Database::open(g->dbFile, &error);
    const QString user = userId(17);
    // Day offset 40 lies within the 125 days every user has, so the day holds exactly 4 meals.
    const QString day = kFirstDay.addDays(40).toString(QStringLiteral("yyyy-MM-dd"));
    SteadyClock::time_point delivered;
    int snapshots = 0;
    ListenerRegistration dayListener = db->collection(QStringLiteral("meals"))
                                           .whereEqualTo(QStringLiteral("userId"), user)
                                           .whereEqualTo(QStringLiteral("date"), day)
                                           .addSnapshotListener([&](const QuerySnapshot &s, const std::optional<Error> &e) {
                                               // The updates below change only calories, so every
                                               // snapshot must still hold the day's 4 meals. Any
                                               // other count means a wrong result.
                                               if (e || s.size() != kMealsPerDay) qFatal("unexpected day snapshot");
                                               // Records when the newest snapshot arrived. The
                                               // iteration time ends here, not when run returns.
                                               delivered = SteadyClock::now();
                                               ++snapshots;
                                           });
    // The app also follows all of the user's meals (500 documents) at the same time.
    ListenerRegistration userListener;
    if (alsoUserWide)
        userListener = db->collection(QStringLiteral("meals"))
                           .whereEqualTo(QStringLiteral("userId"), user)
                           .addSnapshotListener([](const QuerySnapshot &, const std::optional<Error> &) {});
    while (snapshots == 0) QCoreApplication::processEvents();
    // After the first day snapshot, one more pass lets events queued alongside it run before
    // timing starts.
    QCoreApplication::processEvents();

    // Collects the ids of user 17's 4 meals on that day. The loop cycles through them.
    std::vector<QString> dayMeals;
    for (const Meal &m : g->meals)
        if (m.userId == user && m.date == day) dayMeals.push_back(m.id);
    std::vector<double> us;
    double calories = 300.5;
    for (auto _ : state) {
        const int before = snapshots;
        // us.size() counts finished iterations, so iteration k updates dayMeals[k % 4].
        const DocumentReference ref = db->doc(QStringLiteral("meals/") + dayMeals[us.size() % dayMeals.size()]);
        // Adding 1.25 each time makes every update change the stored value.
        calories += 1.25;
        const auto start = SteadyClock::now();
        // No events are processed between run's return and the check below. A snapshot that
        // arrives after the write completes therefore counts as missing, and two snapshots for one
        // write also fail.
        if (!run(ref.update({{"calories", calories}}))) state.SkipWithError("write failed");
        if (snapshots != before + 1) state.SkipWithError("no snapshot");
        // Timed from just before the update to the snapshot's arrival.
        const double seconds = std::chrono::duration<double>(delivered - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    reportLatencies(state, us);
    dayListener.remove();
    userListener.remove();
}
BENCHMARK(BM_ListenerRefresh_Database)->Arg(0)->Arg(1)->ArgName("with_user_listener")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same write followed by a read-back of the day through the indexed query, done synchronously
// on one connection.
void BM_ListenerRefresh_SqliteFloor(benchmark::State &state)
{
    sqlite3 *db = openSql();
    sqlite3_stmt *update = prepare(db, "UPDATE meals SET calories=?1 WHERE id=?2");
    sqlite3_stmt *select = prepare(db, "SELECT id, userId, date, mealType, name, calories, protein, carbs, fat, quantity,"
                                       " status, timestamp, components FROM meals WHERE userId=?1 AND date=?2");
    const QString user = userId(17);
    const QString day = kFirstDay.addDays(40).toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<QString> dayMeals;
    for (const Meal &m : g->meals)
        if (m.userId == user && m.date == day) dayMeals.push_back(m.id);
    std::vector<double> us;
    double calories = 300.5;
    for (auto _ : state) {
        calories += 1.25;
        const auto start = SteadyClock::now();
        sqlite3_bind_double(update, 1, calories);
        bindText(update, 2, dayMeals[us.size() % dayMeals.size()]);
        if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError("update failed");
        sqlite3_reset(update);
        // Read the day back, as a listener would.
        bindText(select, 1, user);
        bindText(select, 2, day);
        QList<Meal> rows;
        // All 13 columns are selected, but only four are decoded.
        while (sqlite3_step(select) == SQLITE_ROW) {
            Meal m;
            m.id = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
            m.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 4)));
            m.calories = sqlite3_column_double(select, 5);
            m.timestampMs = sqlite3_column_int64(select, 11);
            rows.append(m);
        }
        // Reset lets the select be rebound and stepped again in the next iteration.
        sqlite3_reset(select);
        if (rows.size() != kMealsPerDay) state.SkipWithError("day query failed");
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    reportLatencies(state, us);
    sqlite3_finalize(update);
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_ListenerRefresh_SqliteFloor)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// ----- (b) open the file and answer the first day query -----

void BM_OpenAndDayQuery_Database(benchmark::State &state)
{
    // i picks user i % 200 and day offset i % 125. Every such pair exists, so each query must find
    // 4 meals.
    int i = 0;
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        QString error;
        // A fresh open in each iteration, so the timed span covers opening, the query and closing.
        auto db = Database::open(g->dbFile, &error);
        if (!db) state.SkipWithError("open failed");
        const auto snapshot = value(db->collection(QStringLiteral("meals"))
                                        .whereEqualTo(QStringLiteral("userId"), userId(i % kUsers))
                                        .whereEqualTo(QStringLiteral("date"), kFirstDay.addDays(i % 125).toString(QStringLiteral("yyyy-MM-dd")))
                                        .get());
        // -1 marks a failed query, so the check tells it apart from any count.
        const int found = snapshot ? snapshot->size() : -1;
        if (found != kMealsPerDay) state.SkipWithError("day query failed");
        // Closing happens inside the timed span and counts toward the figure.
        db.reset();
        us.push_back(std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
        ++i;
    }
    reportLatencies(state, us);
}
BENCHMARK(BM_OpenAndDayQuery_Database)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenAndDayQuery_SqliteFloor(benchmark::State &state)
{
    int i = 0;
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        sqlite3 *db = openSql();
        sqlite3_stmt *select = prepare(db, "SELECT id, userId, date, mealType, name, calories, protein, carbs, fat, quantity,"
                                           " status, timestamp, components FROM meals WHERE userId=?1 AND date=?2");
        bindText(select, 1, userId(i % kUsers));
        bindText(select, 2, kFirstDay.addDays(i % 125).toString(QStringLiteral("yyyy-MM-dd")));
        // Only counts rows, without reading their columns.
        int found = 0;
        while (sqlite3_step(select) == SQLITE_ROW) ++found;
        if (found != kMealsPerDay) state.SkipWithError("day query failed");
        sqlite3_finalize(select);
        sqlite3_close(db);
        us.push_back(std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
        ++i;
    }
    reportLatencies(state, us);
}
BENCHMARK(BM_OpenAndDayQuery_SqliteFloor)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

// ----- once: the first query that filters on a field not yet indexed -----
// (before (c) adds meals: both figures here are at 100,000)

void BM_FirstQueryOnNewField_Database(benchmark::State &state)
{
    QString error;
    auto db = Database::open(g->dbFile, &error);
    // A timer that fires whenever the loop is free: the longest gap between two
    // firings is the longest step the query took on the loop.
    QTimer tick;
    tick.setInterval(0);
    SteadyClock::time_point last;
    double longestMs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = SteadyClock::now();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    for (auto _ : state) {
        // Set right before start, so the first gap is measured from the query's start rather than
        // from the timer's setup.
        last = SteadyClock::now();
        tick.start();
        // Indexes "mealType" of all 100,000 meals; later queries on it use the index.
        const auto snapshot = value(db->collection(QStringLiteral("meals"))
                                        .whereEqualTo(QStringLiteral("mealType"), QStringLiteral("brunch"))
                                        .get());
        tick.stop();
        if (!snapshot) state.SkipWithError("query failed");
    }
    state.counters["longest_step_ms"] = longestMs;
}
// One iteration only: once mealType is indexed, a second query would not repeat the indexing being
// measured.
BENCHMARK(BM_FirstQueryOnNewField_Database)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ----- (c) single-document commits -----

void BM_SingleDocCommits_Database(benchmark::State &state)
{
    QString error;
    auto db = Database::open(g->dbFile, &error);
    CollectionReference meals = db->collection(QStringLiteral("meals"));
    int i = 0;
    for (auto _ : state) {
        // User i % 200 and index 500 + i / 200 put new meals after each user's 125 days. For
        // example, i = 4999 gives index 524, day offset 131. The id is empty because the Database
        // names the document.
        Meal m = makeMeal(g->random, i % kUsers, kMealsPerUser + i / kUsers, QString());
        // meals.doc() makes a new id on each call, so each commit creates a document instead of
        // overwriting one.
        if (!run(meals.doc().set(toDocument(m)))) state.SkipWithError("commit failed");
        ++i;
    }
    // One item per commit, so items_per_second is commits per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleDocCommits_Database)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SingleDocCommits_SqliteFloor(benchmark::State &state)
{
    sqlite3 *db = openSql();
    sqlite3_stmt *insert = prepare(db, kInsertMeal);
    int i = 0;
    for (auto _ : state) {
        // The "floor%1" ids differ from each other within this loop, so the PRIMARY KEY does not
        // conflict.
        Meal m = makeMeal(g->random, i % kUsers, kMealsPerUser + i / kUsers, QStringLiteral("floor%1").arg(i));
        bindMeal(insert, m);
        // Without BEGIN, each step is its own commit, matching one commit per meal on the Database
        // side.
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
        sqlite3_reset(insert);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_SingleDocCommits_SqliteFloor)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Runs after the argument check, so a bad flag does not pay for the 100,000-meal load.
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting the fixture removes the temporary directory with both database files.
    delete g;
    return 0;
}
