/*
 * Exercises the cloud Database end to end against a real SQLite file in a temporary folder,
 * covering stored value kinds, paths, writes, queries, listeners, transactions, damaged files and
 * crash safety. Each test opens the file through openDb and drives the library's coroutine tasks
 * to their end with await, which turns a thrown Error into data instead of an escaping exception.
 * Results are compared by value kind through sameValue and COMPARE_VALUE, and show renders them
 * for failure messages. init deletes the database file and its companions and fixes the clock, so
 * each test starts empty and with known server time stamps. Some tests bypass the library with raw
 * sqlite3 handles to damage or rewrite the file. The same binary also serves as the child process
 * of two tests, chosen in main by a --writer or --late-writer argument.
 */
#include "cloud/Database.h"
#include "facility/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <limits>

using namespace cloud;

namespace {

// Runs a task to its end on the event loop and keeps its value or its error.
// (QCoro::waitFor does not come back from a task that throws.)
template<typename T>
struct Outcome {
    // Filled by capture: value holds the task's result and error holds the Error it threw, so a
    // run that finished sets exactly one of them.
    std::optional<T> value;
    std::optional<Error> error;
};
// For void tasks there is nothing to keep, so ok records that the task ran to its end without
// throwing.
template<>
struct Outcome<void> {
    bool ok = false;
    std::optional<Error> error;
};

// Wraps the task in a coroutine that catches Error, so a failing task still reaches the line that
// sets finished; out and finished point into await's frame, which stays alive because await keeps
// polling until finished is set.
template<typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T> *out, bool *finished)
{
    try {
        // if constexpr discards the branch that does not apply, so the assignment from co_await is
        // never compiled for a void task.
        if constexpr (std::is_void_v<T>) {
            co_await task;
            out->ok = true;
        } else {
            out->value = co_await task;
        }
    } catch (const Error &e) {
        // Only Error is caught; any other exception leaves finished false, and await then ends the
        // run through qFatal after its time limit.
        out->error = e;
    }
    *finished = true;
}

// Runs the task to completion on the calling thread by pumping the event loop, which is where the
// library delivers its results and snapshots.
template<typename T>
Outcome<T> await(QCoro::Task<T> &&task)
{
    Outcome<T> out;
    bool finished = false;
    // The runner is held in a local so that the wrapping coroutine stays alive for the whole
    // polling loop.
    QCoro::Task<void> runner = capture(std::move(task), &out, &finished);
    // Measures wall time for the 10,000 ms limit below.
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A task that has not finished within 10 seconds aborts the whole binary rather than hanging
    // the test run.
    if (!finished) qFatal("task did not finish");
    return out;
}

// Gives empty text when there was no error, so data rows can expect "" for success and compare
// error codes directly.
QString errorCode(const std::optional<Error> &e) { return e ? e->code() : QString(); }

// Equality that also requires the same kinds of values (2000 is not 2000.0).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // valueType decides each side's kind; a mismatch, such as Integer against Real, fails before
    // any value is compared.
    if (valueType(a) != valueType(b)) return false;
    switch (valueType(a)) {
    case ValueType::Null: return true;
    // Both sides are compared as qint64, so the QVariant's storage type does not matter once
    // valueType has put both in Integer.
    case ValueType::Integer: return a.toLongLong() == b.toLongLong();
    case ValueType::Array: {
        // Arrays match only at equal length and element by element, each element checked
        // recursively with the same kind rule.
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x.at(i), y.at(i))) return false;
        return true;
    }
    case ValueType::Map: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean the same set of fields; each
        // value is then compared recursively.
        if (x.keys() != y.keys()) return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (!sameValue(it.value(), y.value(it.key()))) return false;
        return true;
    }
    // Time stamps compare through Timestamp's own ==, seconds and nanoseconds together.
    case ValueType::Time: return a.value<Timestamp>() == b.value<Timestamp>();
    // Every remaining kind, text, booleans and bytes among them, falls back to QVariant equality
    // once the kinds match.
    default: return a == b;
    }
}

// Renders a value so that its kind is visible in failure messages: integer 2000 prints as "2000"
// and real 2000.0 as "2000(real)", time stamps as T(seconds,nanoseconds) and text in quotes.
QString show(const QVariant &v)
{
    switch (valueType(v)) {
    case ValueType::Null: return QStringLiteral("null");
    case ValueType::Integer: return QString::number(v.toLongLong());
    // Seventeen significant digits are enough to tell apart any two different doubles.
    case ValueType::Real: return QString::number(v.toDouble(), 'g', 17) + QStringLiteral("(real)");
    case ValueType::Time: {
        const Timestamp t = v.value<Timestamp>();
        return QStringLiteral("T(%1,%2)").arg(t.seconds).arg(t.nanoseconds);
    }
    case ValueType::Text: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case ValueType::Array: {
        QStringList parts;
        for (const QVariant &e : v.toList()) parts << show(e);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case ValueType::Map: {
        QStringList parts;
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it) parts << it.key() + QLatin1Char(':') + show(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // Kinds with no rendering of their own print their text followed by the QVariant type name in
    // parentheses.
    default: return v.toString() + QLatin1Char('(') + QString::fromLatin1(v.typeName()) + QLatin1Char(')');
    }
}

// Fails the current test with both values rendered by show whenever sameValue rejects them, so a
// kind mismatch is readable in the log.
#define COMPARE_VALUE(actual, expected) \
    QVERIFY2(sameValue(actual, expected), qPrintable(show(actual) + QStringLiteral(" != ") + show(expected)))

// Forces a qint64 QVariant so expected integers have the same kind as values the library returns.
QVariant i64(qint64 v) { return QVariant::fromValue<qint64>(v); }
// Builds a Timestamp variant; nanoseconds default to zero, so ts(1000) is exactly 1000 seconds.
QVariant ts(qint64 seconds, qint32 nanos = 0) { return QVariant::fromValue(Timestamp{seconds, nanos}); }
// The library's null value, which an invalid QVariant is also stored as.
QVariant null() { return nullValue(); }

// Counts the syncs SQLite's files make on the main thread: the unix files'
// methods are patched once, in place, to count before they sync.
struct MainThreadSyncs {
    // All members are static so that SQLite's plain C callbacks, which receive no user pointer
    // here, can reach them; count grows only for syncs made on the application's main thread.
    static inline std::atomic<int> count{0};
    // The default VFS found at install; it stays null until install runs, which lets install
    // return early on later calls.
    static inline sqlite3_vfs *real = nullptr;
    static inline sqlite3_vfs counting{};
    // The first method table handed out by real's xOpen; patched is its copy with only xSync
    // replaced.
    static inline const sqlite3_io_methods *original = nullptr;
    static inline sqlite3_io_methods patched{};

    // Counts when running on the QCoreApplication's thread, then forwards to the saved xSync so
    // the file is still synced as before.
    static int sync(sqlite3_file *f, int flags)
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++count;
        return original->xSync(f, flags);
    }
    // counting is a copy of real, so its szOsFile matches and f is large enough for real's own
    // file structure.
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
    {
        const int rc = real->xOpen(real, name, f, flags, outFlags);
        if (rc == SQLITE_OK && f->pMethods) {
            // The table is captured and copied once, on the first successful open; later opens
            // reuse the same patched copy.
            if (!original) {
                original = f->pMethods;
                patched = *original;
                patched.xSync = &MainThreadSyncs::sync;
            }
            // Only files using that first table are switched over; a file handed a different table
            // keeps it and is not counted.
            if (f->pMethods == original) f->pMethods = &patched;
        }
        return rc;
    }
    // Registers counting as the new default VFS, so every later open that uses the default goes
    // through open above; connections opened earlier are unaffected.
    static void install()
    {
        if (real) return;
        real = sqlite3_vfs_find(nullptr);
        counting = *real;
        // A distinct name lets the copy be registered next to the real VFS, which stays registered
        // under its own name.
        counting.zName = "main-thread-syncs";
        counting.xOpen = &MainThreadSyncs::open;
        sqlite3_vfs_register(&counting, 1);
    }
};

// The log's checkpoint sequence: it grows each time the log starts again.
quint32 logRound(const QString &file)
{
    // A missing -wal file, or one shorter than 16 bytes, gives 0.
    QFile wal(file + QStringLiteral("-wal"));
    if (!wal.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = wal.read(16);
    // Bytes 12 to 15 of the write-ahead log header hold the checkpoint sequence number, stored
    // big-endian.
    return head.size() < 16 ? 0 : qFromBigEndian<quint32>(head.constData() + 12);
}

// Returns null and logs the error text when Database::open refuses the file; callers QVERIFY the
// pointer where a refusal would matter.
std::unique_ptr<Database> openDb(const QString &file)
{
    QString error;
    auto db = Database::open(file, &error);
    if (!db) qWarning("open failed: %s", qPrintable(error));
    return db;
}

// Document ids in result order, the form most expectations below are written in.
QStringList ids(const QList<DocumentSnapshot> &docs)
{
    QStringList out;
    for (const DocumentSnapshot &d : docs) out << d.id();
    return out;
}

// Records the snapshots of a query listener and checks that each one's changes
// turn the previous result into the new one.
struct QueryRecorder {
    QList<QStringList> changes; // one entry per snapshot: "added c -1 1", ...
    // The document ids of each good snapshot, in the order they arrived.
    QList<QStringList> results;
    // Every error the listener delivered; an error callback adds nothing to changes or results.
    QList<Error> errors;
    // Ids of the last good snapshot, starting empty, which the next snapshot's changes are
    // replayed onto.
    QStringList last;
    // The latest inconsistency found; it is never cleared, so one bad snapshot keeps it non-empty
    // for the rest of the test.
    QString fault;

    // Replays each change in order on a copy of last: an oldIndex must name that document in the
    // list as it stands after the earlier changes and is removed before newIndex inserts it; with
    // last [a,b,c], "modified a 0 2" leaves [b,c] and then inserts a at 2, giving [b,c,a].
    void operator()(const QuerySnapshot &s, const std::optional<Error> &e)
    {
        if (e) {
            errors << *e;
            return;
        }
        QStringList list = last, described;
        for (const DocumentChange &c : s.docChanges()) {
            // The change type is used directly as an index into these names.
            static const char *const names[] = {"added", "modified", "removed"};
            described << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(names[c.type()]), c.doc().id()).arg(c.oldIndex()).arg(c.newIndex());
            if (c.oldIndex() >= 0) {
                // A wrong or out-of-range oldIndex records a fault and skips the removal, so the
                // remaining changes are still replayed.
                if (c.oldIndex() >= list.size() || list.at(c.oldIndex()) != c.doc().id()) fault = QStringLiteral("bad oldIndex");
                else list.removeAt(c.oldIndex());
            }
            if (c.newIndex() >= 0) list.insert(c.newIndex(), c.doc().id());
        }
        // After all changes the replayed list must equal the snapshot's own ids; otherwise the
        // indexes do not describe the step from the previous result.
        if (list != ids(s.docs())) fault = QStringLiteral("changes do not lead to the docs: ") + list.join(QLatin1Char(','));
        last = ids(s.docs());
        changes << described;
        results << last;
    }
};

// Replaces a stored document's bytes, as a damaged disk would.
void damage(const QString &file, const QString &collection, const QString &id, const QByteArray &bytes)
{
    // A second connection of its own on the same file, separate from the Database under test.
    sqlite3 *raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000); // the open database may be writing aside
    sqlite3_stmt *s = nullptr;
    // Writes straight into the library's docs table, keyed by collection and document name, so
    // none of the Database API's checks apply to the new bytes.
    sqlite3_prepare_v2(raw, "UPDATE docs SET data=?1 WHERE coll=?2 AND name=?3", -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    const QByteArray c = collection.toUtf8(), i = id.toUtf8();
    sqlite3_bind_text(s, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, i.constData(), int(i.size()), SQLITE_TRANSIENT);
    // Exactly one row must change; anything else means the document was not stored there, and the
    // whole binary stops.
    if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(raw) != 1) qFatal("could not damage %s", qPrintable(id));
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

// Builds a chain of single-key maps around the integer 1, depth counting the maps: nested(3) is
// {n:{n:{n:1}}}, since the loop adds two maps and the return adds the third.
QVariantMap nested(int depth)
{
    QVariant v = 1;
    for (int i = 1; i < depth; ++i) v = QVariantMap{{"n", v}};
    return {{"n", v}};
}

// Child process of indexListStaysConsistent: opens the file before the index
// exists, waits for a line, then writes one meal.
int runLateWriter(const QString &file)
{
    // Each failing step exits with its own code, and 0 only when the write succeeded, which is
    // what the parent checks.
    auto db = openDb(file);
    if (!db) return 2;
    // Printed and flushed only after the database is open, so the parent knows this handle existed
    // before the parent builds the index.
    std::printf("open\n");
    std::fflush(stdout);
    char line[16];
    // Blocks on standard input until the parent sends a line; end of input exits with 3 without
    // writing.
    if (!std::fgets(line, sizeof line, stdin)) return 3;
    if (await(db->doc(QStringLiteral("meals/b")).set({{"userId", "u1"}})).error) return 4;
    return 0;
}

// Size in bytes of the payload each "a" document carries; the parent checks that every surviving
// one has exactly this many.
constexpr int kWriterPayload = 3000;

// Child process of killedWriterLosesNothing: commits batches until it is killed,
// printing the number of every batch whose commit has returned.
int runWriter(const QString &file)
{
    // Continues from the number stored in state/counter, so a writer started after a kill keeps
    // numbering after the last batch that reached the file.
    auto db = openDb(file);
    if (!db) return 2;
    qint64 n = 0;
    const auto counter = await(db->doc(QStringLiteral("state/counter")).get());
    if (!counter.value) return 3;
    // A missing counter document leaves n at 0, so the first batch is number 1.
    if (counter.value->exists()) n = counter.value->get(QStringLiteral("n")).toLongLong();
    QByteArray payload(kWriterPayload, 'x');
    for (;;) {
        ++n;
        // Each batch writes pairs/aN, pairs/bN and the counter N together, so if batches are
        // atomic the file holds exactly 2×counter pair documents.
        WriteBatch batch = db->batch();
        batch.set(db->doc(QStringLiteral("pairs/a%1").arg(n)), {{"n", i64(n)}, {"payload", payload}});
        batch.set(db->doc(QStringLiteral("pairs/b%1").arg(n)), {{"n", i64(n)}});
        batch.set(db->doc(QStringLiteral("state/counter")), {{"n", i64(n)}});
        if (await(batch.commit()).error) return 4;
        // Printed only after the commit has returned, so every reported number is one the library
        // acknowledged; the flush gets it to the parent before a kill can lose it.
        std::printf("committed %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after it, and runs
// each slot once per row of its _data function.
class DatabaseTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole run; tests share it, and init deletes the database files
    // in it before each test.
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("cloud.db")); }

private slots:
    // Starts each test from no database file at all, with the clock fixed.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The log, shared-memory and .written companions go too, so nothing left by an earlier
        // test can be read into the new file.
        QFile::remove(file());
        QFile::remove(file() + QStringLiteral("-wal"));
        QFile::remove(file() + QStringLiteral("-shm"));
        QFile::remove(file() + QStringLiteral(".written"));
        // server time stamps become this instant; writes_data expects it as ts(1714564800,
        // 250000000), the .250 seconds becoming 250,000,000 nanoseconds.
        Clock::setFixed(QDateTime::fromString(QStringLiteral("2024-05-01T12:00:00.250Z"), Qt::ISODateWithMs));
    }
    // Restores the real clock so the fixed one does not reach past the test.
    void cleanup() { Clock::reset(); }

    // Each row gives a value to store and the value expected back; rows show the conversions: an
    // int becomes a qint64, a float 1.5f a double, a QStringList a QVariantList and an invalid
    // QVariant null, while a whole real 2000.0 stays real.
    void valuesKeepTheirType_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("integer") << i64(2000) << i64(2000);
        QTest::newRow("int widens to integer") << QVariant(7) << i64(7);
        QTest::newRow("whole real stays real") << QVariant(2000.0) << QVariant(2000.0);
        QTest::newRow("float becomes real") << QVariant(1.5f) << QVariant(1.5);
        // The smallest qint64 checks that the full 64-bit range survives storage.
        QTest::newRow("smallest integer") << i64(std::numeric_limits<qint64>::min()) << i64(std::numeric_limits<qint64>::min());
        QTest::newRow("text") << QVariant(QStringLiteral("سلام 🍎 meal")) << QVariant(QStringLiteral("سلام 🍎 meal"));
        QTest::newRow("boolean") << QVariant(false) << QVariant(false);
        QTest::newRow("null") << null() << null();
        QTest::newRow("invalid is null") << QVariant() << null();
        // A NUL and a 0xff byte check that byte arrays are kept as bytes, not as text.
        QTest::newRow("bytes") << QVariant(QByteArray("\0\xff\x01", 3)) << QVariant(QByteArray("\0\xff\x01", 3));
        QTest::newRow("time stamp") << ts(1714564800, 123456789) << ts(1714564800, 123456789);
        // Negative seconds with positive nanoseconds.
        QTest::newRow("time stamp before 1970") << ts(-5, 500) << ts(-5, 500);
        QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << QVariant(QVariantList{"a", "b"});
        QTest::newRow("mixed array") << QVariant(QVariantList{i64(1), 1.0, "x", null(), ts(3), QVariantList{i64(2)}, QVariantMap{{"k", 2.0}}})
                                     << QVariant(QVariantList{i64(1), 1.0, "x", null(), ts(3), QVariantList{i64(2)}, QVariantMap{{"k", 2.0}}});
        QTest::newRow("nested map") << QVariant(QVariantMap{{"a", QVariantMap{{"b", 3.0}, {"c", QVariantList{true}}}}, {"e", QVariantMap{}}})
                                    << QVariant(QVariantMap{{"a", QVariantMap{{"b", 3.0}, {"c", QVariantList{true}}}}, {"e", QVariantMap{}}});
    }

    void valuesKeepTheirType()
    {
        QFETCH(QVariant, input);
        QFETCH(QVariant, stored);
        {
            // The first handle writes and reads back; closing it at the end of this block means
            // the second comparison sees only what was written to the file.
            auto db = openDb(file());
            QVERIFY(db);
            QVERIFY(await(db->doc(QStringLiteral("things/one")).set({{"v", input}})).ok);
            const auto read = await(db->doc(QStringLiteral("things/one")).get());
            QVERIFY(read.value);
            COMPARE_VALUE(read.value->get(QStringLiteral("v")), stored);
        }
        auto db = openDb(file()); // and after reopening
        QVERIFY(db);
        const auto read = await(db->doc(QStringLiteral("things/one")).get());
        QVERIFY(read.value && read.value->exists());
        // Read through data() here and through get() above, so both accessors are covered.
        COMPARE_VALUE(read.value->data().value(QStringLiteral("v")), stored);
    }

    // Document rows include a single segment, an odd number of segments, empty segments from
    // leading, doubled or trailing slashes, the empty path and a ".." segment; collection rows use
    // an even-length path, the empty path and "..", and the test takes doc("x") under them.
    void malformedPathsFailCleanly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isCollection"); // else a document path
        for (const char *p : {"meals", "meals/", "/x", "a/b/c", "", "a//b", "meals/..", "a/b/"})
            QTest::newRow(p[0] ? p : "empty") << QString::fromLatin1(p) << false;
        for (const char *p : {"a/b", "", ".."})
            QTest::addRow("collection %s", p[0] ? p : "empty") << QString::fromLatin1(p) << true;
    }

    // Every entry point must report invalid-argument rather than crash or touch the file: get,
    // set, update, remove, a batch commit and a listener, which reports through its callback.
    void malformedPathsFailCleanly()
    {
        QFETCH(QString, path);
        QFETCH(bool, isCollection);
        auto db = openDb(file());
        const QString invalid = QStringLiteral("invalid-argument");
        // A reference is still built from a bad path; the error only appears when it is used.
        const DocumentReference ref = isCollection ? db->collection(path).doc(QStringLiteral("x")) : db->doc(path);
        QCOMPARE(errorCode(await(ref.get()).error), invalid);
        QCOMPARE(errorCode(await(ref.set({{"a", 1}})).error), invalid);
        QCOMPARE(errorCode(await(ref.update({{"a", 1}})).error), invalid);
        QCOMPARE(errorCode(await(ref.remove()).error), invalid);
        QCOMPARE(errorCode(await(db->batch().set(ref, {{"a", 1}}).commit()).error), invalid);
        std::optional<Error> heard;
        ListenerRegistration r = ref.addSnapshotListener([&](const DocumentSnapshot &, const std::optional<Error> &e) { heard = e; });
        // QTRY waits, since the listener's error may arrive through the event loop rather than
        // during addSnapshotListener.
        QTRY_VERIFY(heard);
        QCOMPARE(heard->code(), invalid);
        r.remove();
        // Collection rows also try the operations a collection has of its own.
        if (isCollection) {
            QCOMPARE(errorCode(await(db->collection(path).get()).error), invalid);
            QCOMPARE(errorCode(await(db->collection(path).add({{"a", 1}})).error), invalid);
        }
    }

    // Two hundred generated ids must each be 20 ASCII letters or digits and all distinct; add()
    // must use such an id and store its data.
    void generatedIds()
    {
        auto db = openDb(file());
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = db->collection(QStringLiteral("meals")).doc().id();
            QCOMPARE(id.size(), 20);
            // isLetterOrNumber alone accepts letters outside ASCII, so the code point must also be
            // below 128.
            for (QChar c : id) QVERIFY(c.isLetterOrNumber() && c.unicode() < 128);
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 200);
        const auto added = await(db->collection(QStringLiteral("meals")).add({{"name", "soup"}}));
        QVERIFY(added.value);
        QCOMPARE(added.value->id().size(), 20);
        QCOMPARE(added.value->path(), QStringLiteral("meals/") + added.value->id());
        QCOMPARE(await(added.value->get()).value->get(QStringLiteral("name")).toString(), QStringLiteral("soup"));
    }

    // Each row starts from an initial document or none, applies one operation, and gives the
    // document expected afterwards and the error code; in each refused row expected equals
    // initial, so a refused write must leave the document as it was.
    void writes_data()
    {
        QTest::addColumn<QVariant>("initial"); // a map, or invalid for no document
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QVariant>("expected"); // a map, or invalid for no document
        QTest::addColumn<QString>("error");

        // An invalid QVariant stands for "no document" in both the initial and expected columns.
        const QVariant none;
        // What serverTimestamp resolves to under the clock fixed in init.
        const QVariant now = ts(1714564800, 250000000);
        using M = QVariantMap;
        using L = QVariantList;
        // A plain set drops every old field; the stored ints read back as qint64.
        QTest::newRow("set replaces") << QVariant(M{{"a", 1}, {"b", 2}}) << "set" << M{{"c", 3}} << QVariant(M{{"c", i64(3)}}) << "";
        QTest::newRow("set creates") << none << "set" << M{{"a", 1}} << QVariant(M{{"a", i64(1)}}) << "";
        // Merge descends into maps: m.y gains q while p and m.x stay, b is added and a is kept.
        QTest::newRow("merge is deep")
            << QVariant(M{{"a", 1}, {"m", M{{"x", 1}, {"y", M{{"p", 1}}}}}}) << "merge" << M{{"m", M{{"y", M{{"q", 2}}}}}, {"b", 2}}
            << QVariant(M{{"a", i64(1)}, {"b", i64(2)}, {"m", M{{"x", i64(1)}, {"y", M{{"p", i64(1)}, {"q", i64(2)}}}}}}) << "";
        // Where the stored value is not a map, merge replaces it with the merged map.
        QTest::newRow("merge replaces a non-map") << QVariant(M{{"m", 5}}) << "merge" << M{{"m", M{{"x", 1}}}} << QVariant(M{{"m", M{{"x", i64(1)}}}}) << "";
        QTest::newRow("merge creates") << none << "merge" << M{{"a", 1}} << QVariant(M{{"a", i64(1)}}) << "";
        // Merging an empty map does not leave the old map alone: m becomes {}.
        QTest::newRow("merge of an empty map sets it") << QVariant(M{{"m", M{{"x", 1}}}}) << "merge" << M{{"m", M{}}} << QVariant(M{{"m", M{}}}) << "";
        // A dotted key replaces one field inside a map, here m.x becomes 5.0 while m.y stays, and
        // an undotted new key is added at the top.
        QTest::newRow("update reaches into maps")
            << QVariant(M{{"m", M{{"x", 1}, {"y", 2}}}}) << "update" << M{{"m.x", 5.0}, {"n", 1}}
            << QVariant(M{{"m", M{{"x", 5.0}, {"y", i64(2)}}}, {"n", i64(1)}}) << "";
        // Unlike merge, an update key without dots replaces the whole map, so y is dropped.
        QTest::newRow("update of a map replaces it") << QVariant(M{{"m", M{{"x", 1}, {"y", 2}}}}) << "update" << M{{"m", M{{"z", 1}}}}
                                                     << QVariant(M{{"m", M{{"z", i64(1)}}}}) << "";
        QTest::newRow("update of a missing document") << none << "update" << M{{"a", 1}} << none << "not-found";
        // "m" and "m.x" in the same update overlap, so the update is refused and nothing changes.
        QTest::newRow("update with conflicting paths") << QVariant(M{}) << "update" << M{{"m", 1}, {"m.x", 2}} << QVariant(M{}) << "invalid-argument";
        QTest::newRow("update with an empty path segment") << QVariant(M{}) << "update" << M{{"a..b", 1}} << QVariant(M{}) << "invalid-argument";
        QTest::newRow("delete") << QVariant(M{{"a", 1}}) << "delete" << M{} << none << "";
        // Deleting a document that does not exist succeeds.
        QTest::newRow("delete of a missing document") << none << "delete" << M{} << none << "";
        QTest::newRow("server time stamp") << QVariant(M{{"a", 1}}) << "update" << M{{"t", FieldValue::serverTimestamp()}}
                                           << QVariant(M{{"a", i64(1)}, {"t", now}}) << "";
        QTest::newRow("server time stamp inside a map") << none << "set" << M{{"m", M{{"t", FieldValue::serverTimestamp()}}}}
                                                        << QVariant(M{{"m", M{{"t", now}}}}) << "";
        // Integer plus integer stays integer (5 + 2 = 7); a real on either side gives a real (5 +
        // 0.5 = 5.5, 5.0 + 1 = 6.0); a missing field or a text starts from the increment itself
        // (3).
        QTest::newRow("increment integer") << QVariant(M{{"n", 5}}) << "update" << M{{"n", FieldValue::increment(2)}} << QVariant(M{{"n", i64(7)}}) << "";
        QTest::newRow("increment by a real") << QVariant(M{{"n", 5}}) << "update" << M{{"n", FieldValue::increment(0.5)}} << QVariant(M{{"n", 5.5}}) << "";
        QTest::newRow("increment a real by an integer") << QVariant(M{{"n", 5.0}}) << "update" << M{{"n", FieldValue::increment(1)}} << QVariant(M{{"n", 6.0}}) << "";
        QTest::newRow("increment a missing field") << QVariant(M{}) << "update" << M{{"n", FieldValue::increment(3)}} << QVariant(M{{"n", i64(3)}}) << "";
        QTest::newRow("increment a text") << QVariant(M{{"n", "x"}}) << "merge" << M{{"n", FieldValue::increment(3)}} << QVariant(M{{"n", i64(3)}}) << "";
        // Union appends only elements not already present, each once: [1,"a"] with ["a",2,2] gives
        // [1,"a",2].
        QTest::newRow("array union") << QVariant(M{{"l", L{1, "a"}}}) << "update" << M{{"l", FieldValue::arrayUnion({"a", 2, 2})}}
                                     << QVariant(M{{"l", L{i64(1), "a", i64(2)}}}) << "";
        // Remove drops every equal element: removing 1 from [1,"a",1,2] leaves ["a",2].
        QTest::newRow("array remove") << QVariant(M{{"l", L{1, "a", 1, 2}}}) << "update" << M{{"l", FieldValue::arrayRemove({1})}}
                                      << QVariant(M{{"l", L{"a", i64(2)}}}) << "";
        // On a missing field the union alone becomes the array.
        QTest::newRow("array union on a missing field") << QVariant(M{}) << "merge" << M{{"l", FieldValue::arrayUnion({"r1"})}}
                                                        << QVariant(M{{"l", L{"r1"}}}) << "";
        // deleteField removes the nested m.x and the top-level a in one update.
        QTest::newRow("delete field by update") << QVariant(M{{"a", 1}, {"m", M{{"x", 1}, {"y", 2}}}}) << "update"
                                                << M{{"m.x", FieldValue::deleteField()}, {"a", FieldValue::deleteField()}}
                                                << QVariant(M{{"m", M{{"y", i64(2)}}}}) << "";
        QTest::newRow("delete field by merge") << QVariant(M{{"a", 1}, {"b", 2}}) << "merge" << M{{"a", FieldValue::deleteField()}}
                                               << QVariant(M{{"b", i64(2)}}) << "";
        // deleteField is refused in a plain set; the merge and update rows above accept it.
        QTest::newRow("delete field in a plain set") << QVariant(M{{"a", 1}}) << "set" << M{{"a", FieldValue::deleteField()}}
                                                     << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
        // A default-constructed FieldValue is refused.
        QTest::newRow("unknown field value") << QVariant(M{{"a", 1}}) << "set" << M{{"a", QVariant::fromValue(FieldValue())}}
                                             << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
        // Field values are refused inside arrays even though they are accepted inside maps.
        QTest::newRow("field value inside an array") << QVariant(M{{"a", 1}}) << "set" << M{{"a", L{FieldValue::serverTimestamp()}}}
                                                     << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
        // An Increment field value built with text instead of a number is refused.
        QTest::newRow("increment by a text") << QVariant(M{{"a", 1}}) << "update" << M{{"a", QVariant::fromValue(FieldValue{FieldValue::Kind::Increment, {}, "1"})}}
                                             << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
        // QDateTime is not a stored kind; time is stored through Timestamp.
        QTest::newRow("unsupported value type") << QVariant(M{{"a", 1}}) << "set" << M{{"a", QDateTime::currentDateTimeUtc()}}
                                                << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
        // An empty field name is refused even when nested inside a merged map.
        QTest::newRow("empty field name") << QVariant(M{{"a", 1}}) << "merge" << M{{"m", M{{"", 1}}}} << QVariant(M{{"a", i64(1)}}) << "invalid-argument";
    }

    void writes()
    {
        QFETCH(QVariant, initial);
        QFETCH(QString, op);
        QFETCH(QVariantMap, data);
        QFETCH(QVariant, expected);
        QFETCH(QString, error);
        auto db = openDb(file());
        const DocumentReference ref = db->doc(QStringLiteral("docs/d1"));
        // The initial document is written with a plain set first, so it is exactly that map.
        if (initial.isValid()) QVERIFY(await(ref.set(initial.toMap())).ok);

        Outcome<void> result;
        if (op == QLatin1String("set")) result = await(ref.set(data));
        else if (op == QLatin1String("merge")) result = await(ref.set(data, SetOptions::merge()));
        else if (op == QLatin1String("update")) result = await(ref.update(data));
        else result = await(ref.remove());
        QCOMPARE(errorCode(result.error), error);
        // For not-found the error's text must also carry NOT_FOUND, not only the code.
        if (error == QLatin1String("not-found")) QVERIFY(result.error->toString().contains(QLatin1String("NOT_FOUND")));

        // The document is read back in every row, so refused writes are checked to have left the
        // initial document untouched.
        const auto read = await(ref.get());
        QVERIFY(read.value);
        QCOMPARE(read.value->exists(), expected.isValid());
        if (expected.isValid()) COMPARE_VALUE(QVariant(read.value->data()), expected);
    }

    // All rows run against the seven items written in queries(), and expected lists are in result
    // order: equality matches come in id order, while range and != results are ordered by the
    // field, null before numbers before text, with ties broken by id.
    void queries_data()
    {
        QTest::addColumn<QVariantList>("filters"); // [field, op, value]
        QTest::addColumn<QStringList>("orders");   // "-field" is descending
        QTest::addColumn<int>("limit");            // -1: none
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        using L = QVariantList;
        const auto f = [](const char *field, const char *op, const QVariant &v) { return QVariant(L{field, op, v}); };
        const QStringList none;

        // Integer 2 matches 2.0 (i6) as well as 2 (i3), but not 2.5.
        QTest::newRow("== integer matches the equal real") << L{f("n", "==", 2)} << none << -1 << QStringList{"i3", "i6"} << "";
        QTest::newRow("== real") << L{f("n", "==", 2.5)} << none << -1 << QStringList{"i2"} << "";
        QTest::newRow("== text does not match a number") << L{f("n", "==", "2")} << none << -1 << QStringList{} << "";
        QTest::newRow("== null") << L{f("n", "==", null())} << none << -1 << QStringList{"i5"} << "";
        QTest::newRow("== boolean") << L{f("flag", "==", true)} << none << -1 << QStringList{"i3"} << "";
        // Null and text values count as not equal to 2; results follow n: null i5, then 1, 2.5 and
        // 10, then the text "3" of i4.
        QTest::newRow("!= leaves out documents without the field")
            << L{f("n", "!=", 2)} << none << -1 << QStringList{"i5", "i1", "i2", "i7", "i4"} << "";
        // Null and the text "3" are left out; 1, 2, 2.0 and 2.5 give i1, i3, i6, i2, with the tie
        // between i3 and i6 broken by id.
        QTest::newRow("< compares numbers only") << L{f("n", "<", 3)} << none << -1 << QStringList{"i1", "i3", "i6", "i2"} << "";
        QTest::newRow("<= and >") << L{f("n", "<=", 2), f("n", ">", 1)} << none << -1 << QStringList{"i3", "i6"} << "";
        // A text bound matches only text values, so only i4.
        QTest::newRow(">= on text") << L{f("n", ">=", "")} << none << -1 << QStringList{"i4"} << "";
        QTest::newRow("in") << L{f("s", "in", L{"fig", "apple", "zzz"})} << none << -1 << QStringList{"i1", "i6"} << "";
        // An in list may mix kinds: 1 matches i1 and the text "3" matches i4.
        QTest::newRow("in of mixed kinds") << L{f("n", "in", L{1, "3"})} << none << -1 << QStringList{"i1", "i4"} << "";
        QTest::newRow("array-contains") << L{f("tags", "array-contains", "b")} << none << -1 << QStringList{"i1", "i2"} << "";
        QTest::newRow("nested field") << L{f("m.x", "==", 2)} << none << -1 << QStringList{"i2"} << "";
        QTest::newRow("range on a nested field") << L{f("m.x", ">", 0)} << none << -1 << QStringList{"i1", "i2"} << "";
        // Only i2's time stamp of 2000 seconds lies above 1500.
        QTest::newRow("time stamp range") << L{f("t", ">", ts(1500))} << none << -1 << QStringList{"i2"} << "";
        // Equality on n combined with a range on s: cherry (i3) and fig (i6) are both at or above
        // "b".
        QTest::newRow("equality and range") << L{f("n", "==", 2), f("s", ">=", "b")} << none << -1 << QStringList{"i3", "i6"} << "";
        // Text is ordered by code point, so "Apple" (i7) comes before every lowercase name.
        QTest::newRow("order by text") << L{} << QStringList{"s"} << -1 << QStringList{"i7", "i1", "i2", "i3", "i4", "i5", "i6"} << "";
        QTest::newRow("order descending with limit") << L{} << QStringList{"-s"} << 2 << QStringList{"i6", "i5"} << "";
        // Ordering by a field drops documents without it; only i3 has flag.
        QTest::newRow("order by leaves out documents without the field") << L{} << QStringList{"flag"} << -1 << QStringList{"i3"} << "";
        // Ordered by n, then s descending for ties: null i5, 1 i1, the two 2s as fig i6 before
        // cherry i3, 2.5 i2, 10 i7, then the text "3" of i4.
        QTest::newRow("two orders") << L{} << QStringList{"n", "-s"} << -1 << QStringList{"i5", "i1", "i6", "i3", "i2", "i7", "i4"} << "";
        QTest::newRow("limit") << L{f("tags", "array-contains", "b")} << none << 1 << QStringList{"i1"} << "";
        QTest::newRow("unknown field") << L{f("nothing", "==", 1)} << none << -1 << QStringList{} << "";
        // A limit of zero is refused rather than giving an empty result.
        QTest::newRow("limit zero") << L{} << none << 0 << QStringList{} << "invalid-argument";
        // Each remaining row is a malformed filter that must be refused with invalid-argument.
        QTest::newRow("in with an empty list") << L{f("n", "in", L{})} << none << -1 << QStringList{} << "invalid-argument";
        QTest::newRow("in without a list") << L{f("n", "in", 3)} << none << -1 << QStringList{} << "invalid-argument";
        QTest::newRow("range with null") << L{f("n", "<", null())} << none << -1 << QStringList{} << "invalid-argument";
        QTest::newRow("empty path segment") << L{f("a..b", "==", 1)} << none << -1 << QStringList{} << "invalid-argument";
        QTest::newRow("field value as a filter") << L{f("n", "==", FieldValue::serverTimestamp())} << none << -1 << QStringList{} << "invalid-argument";
        QTest::newRow("unknown operator") << L{f("n", "like", 1)} << none << -1 << QStringList{} << "invalid-argument";
    }

    void queries()
    {
        QFETCH(QVariantList, filters);
        QFETCH(QStringList, orders);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        auto db = openDb(file());
        using M = QVariantMap;
        using L = QVariantList;
        const QList<QPair<QString, M>> docs = {
            {"i1", M{{"n", 1}, {"s", "apple"}, {"tags", L{"a", "b"}}, {"m", M{{"x", 1}}}, {"t", ts(1000)}}},
            {"i2", M{{"n", 2.5}, {"s", "banana"}, {"tags", L{"b"}}, {"m", M{{"x", 2}}}, {"t", ts(2000)}}},
            {"i3", M{{"n", 2}, {"s", "cherry"}, {"tags", L{}}, {"flag", true}}},
            {"i4", M{{"n", "3"}, {"s", "date"}}},
            {"i5", M{{"n", null()}, {"s", "elder"}}},
            {"i6", M{{"n", 2.0}, {"s", "fig"}}},
            {"i7", M{{"n", 10}, {"s", "Apple"}}},
        };
        WriteBatch batch = db->batch();
        for (const auto &[id, data] : docs) batch.set(db->doc(QStringLiteral("items/") + id), data);
        // The same id in another collection must not show up in any items query.
        batch.set(db->doc(QStringLiteral("other/i1")), {{"n", 2}}); // another collection
        QVERIFY(await(batch.commit()).ok);

        static const QHash<QString, Op> ops = {{"==", Op::Equal}, {"!=", Op::NotEqual}, {"<", Op::LessThan},
                                               {"<=", Op::LessThanOrEqual}, {">", Op::GreaterThan}, {">=", Op::GreaterThanOrEqual},
                                               {"in", Op::In}, {"array-contains", Op::ArrayContains}};
        Query q = db->collection(QStringLiteral("items"));
        for (const QVariant &filter : filters) {
            const QVariantList parts = filter.toList();
            // An operator name missing from the table maps to Op(99), a value outside it, so the
            // "unknown operator" row reaches the library.
            q = q.where(parts.at(0).toString(), ops.value(parts.at(1).toString(), Op(99)), parts.at(2));
        }
        // A leading '-' means descending; the rest of the text is the field.
        for (const QString &o : orders) q = o.startsWith(QLatin1Char('-')) ? q.orderBy(o.mid(1), true) : q.orderBy(o);
        if (limit >= 0) q = q.limit(limit);

        const auto result = await(q.get());
        QCOMPARE(errorCode(result.error), error);
        if (error.isEmpty()) QCOMPARE(ids(result.value->docs()), expected);

        // A listener on the same query starts with the same result or error.
        QueryRecorder rec;
        // std::ref passes the recorder by reference, so snapshots land in this local rather than
        // in a copy.
        ListenerRegistration r = q.addSnapshotListener(std::ref(rec));
        // The first callback is exactly one snapshot or one error, never both.
        QTRY_COMPARE(rec.results.size() + rec.errors.size(), 1);
        if (error.isEmpty()) QCOMPARE(rec.results.first(), expected);
        else QCOMPARE(rec.errors.first().code(), error);
        r.remove();
    }

    // A read aside holds every commit before it and none after; a change
    // listener added in the same turn hears exactly the rest. Closing the
    // database waits for a running read and drops its answer.
    void readAsideAndChangesAfterIt()
    {
        auto db = openDb(file());
        // Builds a meal document for a user and a calories value.
        const auto meal = [](const char *user, const QVariant &calories) {
            return QVariantMap{{"userId", user}, {"calories", calories}};
        };
        const auto ref = [&](const QString &id) { return db->doc(QStringLiteral("meals/") + id); };
        QVERIFY(await(ref("a").set(meal("u1", 100))).ok);
        QVERIFY(await(ref("b").set(meal("u1", 300))).ok);
        QVERIFY(await(ref("c").set(meal("u2", 50))).ok);

        // The u1 meals ordered by calories: a (100) and b (300) at the start, while c belongs to
        // u2.
        const Query query = db->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("userId"), "u1").orderBy(QStringLiteral("calories"));
        QStringList heard;
        // A change listener gets only the changes of later commits, not the starting result, so
        // heard holds one line per commit with its changes joined by ", ".
        ListenerRegistration reg = query.addChangeListener([&](const QList<DocumentChange> &changes, const std::optional<Error> &e) {
            QVERIFY(!e);
            QStringList commit;
            for (const DocumentChange &c : changes)
                commit << (c.type() == DocumentChange::Removed ? QStringLiteral("removed ") : QStringLiteral("now "))
                              + c.doc().id() + QLatin1Char(' ') + c.doc().get(QStringLiteral("calories")).toString();
            heard << commit.join(QStringLiteral(", "));
        });
        // Shared pointers, captured by value, keep these alive for the reader's callbacks
        // independently of this frame.
        auto rows = std::make_shared<QStringList>(); // filled on the reader's thread
        auto finished = std::make_shared<bool>(false);
        std::optional<Error> failed;
        bool done = false;
        // The three callbacks receive each row, the end of the rows, and the final outcome, which
        // sets done.
        query.readAside([rows](const QString &id, const QVariantMap &data) { *rows << id + QLatin1Char(' ') + data.value("calories").toString(); },
                        [rows, finished] { *finished = true; },
                        [&](const std::optional<Error> &e) {
                            failed = e;
                            done = true;
                        });
        // The same turn: after the read's point.
        QVERIFY(await(ref("d").set(meal("u1", 200))).ok);
        QVERIFY(await(db->batch().update(ref("a"), {{"calories", 150}}).remove(ref("b")).set(ref("c"), meal("u2", 60)).commit()).ok);
        QTRY_VERIFY(done);
        QVERIFY(!failed);
        QVERIFY(*finished);
        // The rows are the state before both writes, in calories order.
        QCOMPARE(*rows, (QStringList{"a 100", "b 300"}));
        // Removals carry the document as it now stands: b was deleted, so its calories print
        // empty, while c was written but does not match u1, so it prints its new 60.
        QCOMPARE(heard, (QStringList{"now d 200", "now a 150, removed b , removed c 60"}));
        reg.remove();
        // After reg.remove() a matching write adds no line.
        QVERIFY(await(ref("e").set(meal("u1", 1))).ok);
        QCOMPARE(heard.size(), 2);

        // Closed while reading: nothing is delivered afterwards.
        cloud::WriteBatch batch = db->batch();
        // Two thousand more matching meals give the second read enough rows that the reset below
        // finds it running.
        for (int i = 0; i < 2000; ++i) batch.set(ref(QStringLiteral("m%1").arg(i)), meal("u1", i));
        QVERIFY(await(batch.commit()).ok);
        bool late = false;
        query.readAside([](const QString &, const QVariantMap &) {}, nullptr, [&](const std::optional<Error> &) { late = true; });
        // Destroying the Database waits for the running read and drops its outcome, so the event
        // loop afterwards delivers nothing to it.
        db.reset();
        QCoreApplication::processEvents();
        QVERIFY(!late);
    }

    void queryListenerSeesEachCommit()
    {
        auto db = openDb(file());
        const auto meal = [](const char *user, const char *date, const QVariant &calories) {
            return QVariantMap{{"userId", user}, {"date", date}, {"calories", calories}};
        };
        const auto ref = [&](const char *id) { return db->doc(QStringLiteral("meals/") + QLatin1String(id)); };
        QVERIFY(await(ref("a").set(meal("u1", "2024-05-01", 100))).ok);
        QVERIFY(await(ref("b").set(meal("u1", "2024-05-01", 300))).ok);

        auto rec = std::make_shared<QueryRecorder>();
        ListenerRegistration reg = db->collection(QStringLiteral("meals"))
                                       .whereEqualTo(QStringLiteral("userId"), "u1")
                                       .whereEqualTo(QStringLiteral("date"), "2024-05-01")
                                       .orderBy(QStringLiteral("calories"))
                                       .addSnapshotListener([rec](const QuerySnapshot &s, const std::optional<Error> &e) { (*rec)(s, e); });
        // No snapshot is delivered synchronously inside addSnapshotListener.
        QCOMPARE(rec->changes.size(), 0); // the first snapshot comes from the event loop
        QTRY_COMPARE(rec->changes.size(), 1);
        QCOMPARE(rec->changes.last(), (QStringList{"added a -1 0", "added b -1 1"}));

        // One scripted write with the changes its snapshot must carry, empty when no snapshot is
        // expected.
        struct Step {
            const char *name;
            std::function<QCoro::Task<void>()> write;
            QStringList changes; // empty: no snapshot
        };
        // Traced from [a,b] with calories 100 and 300: c at 200 goes to 1; a at 400 moves from 0
        // to 2, giving [c,b,a]; the batch removes c at 0 and adds e (50) at 0, giving [e,b,a]; b
        // leaving the day removes index 1, giving [e,a]; a's 400 becoming 400.0 is a change
        // without a move.
        const QList<Step> steps = {
            {"add c", [&] { return ref("c").set(meal("u1", "2024-05-01", 200)); }, {"added c -1 1"}},
            {"a moves to the end", [&] { return ref("a").update({{"calories", 400}}); }, {"modified a 0 2"}},
            {"another user", [&] { return ref("d").set(meal("u2", "2024-05-01", 10)); }, {}},
            {"batch: remove c, add e", [&] { return db->batch().remove(ref("c")).set(ref("e"), meal("u1", "2024-05-01", 50)).commit(); },
             {"removed c 0 -1", "added e -1 0"}},
            {"same data again", [&] { return ref("b").set(meal("u1", "2024-05-01", 300)); }, {}},
            {"b leaves the day", [&] { return ref("b").update({{"date", "2024-05-02"}}); }, {"removed b 1 -1"}},
            {"integer to real is a change", [&] { return ref("a").update({{"calories", 400.0}}); }, {"modified a 1 1"}},
            {"a failed update", [&] { return ref("zz").update({{"calories", 1}}); }, {}},
        };
        for (const Step &step : steps) {
            const qsizetype before = rec->changes.size();
            // The write's await returns only after its snapshot, so the count is checked at once
            // without QTRY.
            await(step.write()); // delivered before the write completes
            QCOMPARE(rec->changes.size(), before + (step.changes.isEmpty() ? 0 : 1));
            if (!step.changes.isEmpty()) QCOMPARE(rec->changes.last(), step.changes);
            QVERIFY2(rec->fault.isEmpty(), qPrintable(QString::fromLatin1(step.name) + QStringLiteral(": ") + rec->fault));
        }
        QCOMPARE(rec->results.last(), (QStringList{"e", "a"}));

        // Copies of a registration refer to the same listener.
        ListenerRegistration copy = reg;
        { ListenerRegistration dropped = reg; } // destroying a copy stops nothing
        QVERIFY(await(ref("f").set(meal("u1", "2024-05-01", 1))).ok);
        // Seven snapshots: the first one, five steps that produce a snapshot, and the write of f.
        QCOMPARE(rec->changes.size(), 7);
        // Removing twice, and once more through a copy, must be harmless; after that the write of
        // g reaches nobody.
        reg.remove();
        reg.remove();
        copy.remove();
        QVERIFY(await(ref("g").set(meal("u1", "2024-05-01", 2))).ok);
        QCoreApplication::processEvents();
        QCOMPARE(rec->changes.size(), 7);
        QVERIFY(rec->errors.isEmpty());
    }

    // A listener holds its documents in their stored form: a later snapshot
    // reads the ones no commit touched whole, and a snapshot kept from before
    // a change still reads its own version.
    void listenerDocumentsReadWhole()
    {
        auto db = openDb(file());
        // a carries a nested map with a real and an array, so reading it whole checks every value
        // kind survives the listener's stored form.
        const QVariantMap a{{"userId", "u1"}, {"t", 2}, {"m", QVariantMap{{"x", 1.5}, {"y", QVariantList{"p", 3}}}}, {"s", "one"}};
        const QVariantMap b{{"userId", "u1"}, {"t", 1}, {"s", "two"}};
        QVERIFY(await(db->doc(QStringLiteral("logs/a")).set(a)).ok);
        QVERIFY(await(db->doc(QStringLiteral("logs/b")).set(b)).ok);
        QList<QuerySnapshot> seen;
        // Descending by t, so a (t 2) comes first and b (t 1) last.
        ListenerRegistration reg = db->collection(QStringLiteral("logs"))
                                       .whereEqualTo(QStringLiteral("userId"), "u1")
                                       .orderBy(QStringLiteral("t"), true)
                                       .addSnapshotListener([&](const QuerySnapshot &s, const std::optional<Error> &) { seen.append(s); });
        QTRY_COMPARE(seen.size(), 1);
        // Only b changes; a in the new snapshot is one no commit touched.
        QVERIFY(await(db->doc(QStringLiteral("logs/b")).update({{"s", "three"}})).ok);
        QCOMPARE(seen.size(), 2);
        // Held from the second snapshot, the one taken after b's update.
        const DocumentSnapshot held = seen.last().docs().first();
        QCOMPARE(held.id(), QStringLiteral("a"));
        QCOMPARE(held.data(), a);
        QCOMPARE(held.get(QStringLiteral("m.y")), QVariant(QVariantList{"p", 3}));
        QCOMPARE(held.get(QStringLiteral("m.x")).toDouble(), 1.5);
        // A path through a missing key, or through a text such as s, gives an invalid QVariant
        // rather than an error.
        QVERIFY(!held.get(QStringLiteral("m.z")).isValid());
        QVERIFY(!held.get(QStringLiteral("s.z")).isValid());
        QCOMPARE(seen.last().docs().last().get(QStringLiteral("s")).toString(), QStringLiteral("three"));
        // The first snapshot still reads b's old version after the update.
        QCOMPARE(seen.first().docs().last().get(QStringLiteral("s")).toString(), QStringLiteral("two"));
        QCOMPARE(seen.first().docs().last().data(), b);
        reg.remove();
    }

    void writesFromListenersKeepOrder()
    {
        auto db = openDb(file());
        CollectionReference log = db->collection(QStringLiteral("log"));
        int firstCalls = 0;
        ListenerRegistration first;
        // Writes from inside its callback, then stops itself.
        first = log.addSnapshotListener([&](const QuerySnapshot &s, const std::optional<Error> &) {
            ++firstCalls;
            if (s.size() == 1) {
                QVERIFY(await(db->doc(QStringLiteral("log/y")).set({{"n", 2}})).ok);
                first.remove();
            }
        });
        QueryRecorder second;
        ListenerRegistration reg = log.addSnapshotListener(std::ref(second));
        QTRY_COMPARE(second.results.size(), 1);
        QVERIFY(await(db->doc(QStringLiteral("log/x")).set({{"n", 1}})).ok);
        // The second listener hears the empty start, then x, then y: the write made inside a
        // callback is heard after the commit that triggered it.
        QCOMPARE(second.changes, (QList<QStringList>{{}, {"added x -1 0"}, {"added y -1 1"}}));
        // Two calls, the empty start and the one with x: no snapshot containing y reached the
        // first listener before it removed itself.
        QCOMPARE(firstCalls, 2);
        QVERIFY2(second.fault.isEmpty(), qPrintable(second.fault));
        reg.remove();
    }

    void limitedListenerRefills()
    {
        auto db = openDb(file());
        const auto ref = [&](const char *id) { return db->doc(QStringLiteral("scores/") + QLatin1String(id)); };
        QVERIFY(await(ref("x1").set({{"v", 10}})).ok);
        QVERIFY(await(ref("x2").set({{"v", 20}})).ok);
        QVERIFY(await(ref("x3").set({{"v", 30}})).ok);
        QueryRecorder rec;
        // The top two scores in descending order, so x3 (30) and x2 (20) at first.
        ListenerRegistration reg = db->collection(QStringLiteral("scores")).orderBy(QStringLiteral("v"), true).limit(2).addSnapshotListener(std::ref(rec));
        QTRY_COMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.last(), (QStringList{"x3", "x2"}));
        // Removing x3 leaves [x2]; x1 (10) fills the second place at index 1, giving [x2,x1].
        await(ref("x3").remove());
        QCOMPARE(rec.changes.last(), (QStringList{"removed x3 0 -1", "added x1 -1 1"}));
        // x4 (25) ranks above x2, so x1 drops out from index 1 and x4 enters at 0, giving [x4,x2].
        await(ref("x4").set({{"v", 25}}));
        QCOMPARE(rec.changes.last(), (QStringList{"removed x1 1 -1", "added x4 -1 0"}));
        await(ref("x0").set({{"v", 1}})); // below the cut: nothing to tell
        QCOMPARE(rec.changes.size(), 3);
        QVERIFY2(rec.fault.isEmpty(), qPrintable(rec.fault));
        reg.remove();
    }

    void indexFollowsWrites()
    {
        using L = QVariantList;
        const auto query = [](Database *db) {
            // Equality on userId together with array-contains 2 on tags.
            return db->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("userId"), "u1").whereArrayContains(QStringLiteral("tags"), 2);
        };
        {
            auto db = openDb(file());
            const auto ref = [&](const char *id) { return db->doc(QStringLiteral("meals/") + QLatin1String(id)); };
            QVERIFY(await(ref("a").set({{"userId", "u1"}, {"tags", L{1, 2}}})).ok);
            // The first query builds the index from the stored documents.
            QCOMPARE(ids(await(query(db.get()).get()).value->docs()), QStringList{"a"}); // indexes the fields
            // Traced: b's 2.0 matches 2 until b is removed, c matches once it becomes u1, a loses
            // its 2, and d is added, leaving c and d.
            QVERIFY(await(ref("b").set({{"userId", "u1"}, {"tags", L{2.0}}})).ok);
            QVERIFY(await(ref("c").set({{"userId", "u2"}, {"tags", L{2}}})).ok);
            QVERIFY(await(ref("a").update({{"tags", FieldValue::arrayRemove({2})}})).ok);
            QVERIFY(await(ref("c").update({{"userId", "u1"}})).ok);
            QVERIFY(await(db->batch().set(ref("d"), {{"userId", "u1"}, {"tags", L{2}}}).remove(ref("b")).commit()).ok);
            QCOMPARE(ids(await(query(db.get()).get()).value->docs()), (QStringList{"c", "d"}));
        }
        // A new handle on the same file must get the same answer.
        auto db = openDb(file());
        QCOMPARE(ids(await(query(db.get()).get()).value->docs()), (QStringList{"c", "d"}));
    }


    void unreadableDocumentsAreLeftOut_data()
    {
        // Each row is what the stored bytes of meals/b are replaced with; the last row is no bytes
        // at all.
        QTest::addColumn<QByteArray>("bytes");
        // A break where a value belongs inside a counted array, then a map.
        QTest::newRow("counted array cut by a break") << QByteArray::fromHex("a2609a606060ff60ff");
        QTest::newRow("map of unstated size cut by a break") << QByteArray::fromHex("a7606060ba60206060606060ffff");
        QTest::newRow("flipped bytes") << QByteArray::fromHex("a2666361726273fb40590000ffffffff");
        QTest::newRow("not a map") << QByteArray::fromHex("8301020304");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableDocumentsAreLeftOut()
    {
        QFETCH(QByteArray, bytes);
        auto db = openDb(file());
        const auto meals = db->collection(QStringLiteral("meals"));
        const auto byUser = meals.whereEqualTo(QStringLiteral("userId"), "u1");
        for (const char *id : {"a", "b", "c"})
            QVERIFY(await(meals.doc(QLatin1String(id)).set({{"userId", "u1"}, {"calories", 100}})).ok);
        // The index is built from the intact bytes, so it still lists b after the damage and b has
        // to be dropped when read.
        QCOMPARE(await(byUser.get()).value->size(), 3); // indexed before the damage
        damage(file(), QStringLiteral("meals"), QStringLiteral("b"), bytes);

        // The spy is attached after the damage, so it counts only reports from the reads below.
        QSignalSpy reported(db.get(), &Database::unreadableDocuments);
        QueryRecorder rec;
        ListenerRegistration reg = byUser.addSnapshotListener(std::ref(rec));
        // A whole-collection read, the indexed userId query and a calories query all leave b out.
        QCOMPARE(ids(await(meals.get()).value->docs()), (QStringList{"a", "c"}));
        QCOMPARE(ids(await(byUser.get()).value->docs()), (QStringList{"a", "c"}));
        QCOMPARE(ids(await(meals.whereEqualTo(QStringLiteral("calories"), 100).get()).value->docs()), (QStringList{"a", "c"}));
        QTRY_COMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.first(), (QStringList{"a", "c"}));
        // A direct read of b fails with data-loss instead of leaving it out.
        QCOMPARE(errorCode(await(meals.doc(QStringLiteral("b")).get()).error), QStringLiteral("data-loss"));
        QCOMPARE(reported.size(), 1); // once, however often it is met
        // The signal's argument is the list of paths that could not be read.
        QCOMPARE(reported.first().first().toStringList(), QStringList{"meals/b"});
        // Writing it again makes it readable.
        QVERIFY(await(meals.doc(QStringLiteral("b")).set({{"userId", "u1"}})).ok);
        // The listener sees the rewritten b appear between a and c, in id order.
        QCOMPARE(rec.results.last(), (QStringList{"a", "b", "c"}));
        reg.remove();
    }

    // Every row starts from users/u1 holding {kept: true}; an empty error column means the write
    // is stored, otherwise the message must contain that text.
    void refusedDocuments_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("error"); // empty: stored

        const QString tooLarge = QStringLiteral("exceeds the maximum allowed size of 1,048,576 bytes");
        const QString tooDeep = QStringLiteral("nests values more than 100 levels deep");
        // "users/u1": 6 + 3 + 16 + 32 bytes, "name" 5, the text its length + 1.
        const int roomForName = 1048576 - (6 + 3 + 16 + 32) - 5 - 1;
        // nested(100) is itself a document 100 maps deep and is stored; nested(101) is refused.
        QTest::newRow("100 levels") << "set" << nested(100) << QString();
        QTest::newRow("101 levels") << "set" << nested(101) << tooDeep;
        // The document's own map counts as a level, so {n: nested(100)} is 101 maps deep.
        QTest::newRow("101 levels by update") << "update" << QVariantMap{{"n", nested(100)}} << tooDeep;
        // The array adds a level too, on top of the document's map and nested(100)'s maps.
        QTest::newRow("101 levels in an array") << "set" << QVariantMap{{"a", QVariantList{nested(100)}}} << tooDeep;
        // roomForName is 1,048,576 − 57 − 5 − 1 = 1,048,513 characters, putting the document
        // exactly at the limit; one character more is refused.
        QTest::newRow("largest document") << "set" << QVariantMap{{"name", QString(roomForName, QLatin1Char('x'))}} << QString();
        QTest::newRow("one byte more") << "set" << QVariantMap{{"name", QString(roomForName + 1, QLatin1Char('x'))}} << tooLarge;
        // A merge is measured as well; the million characters are U+0645, outside ASCII.
        QTest::newRow("1 MB sign-up name") << "merge" << QVariantMap{{"name", QString(1000000, QChar(0x0645))}} << tooLarge;
        // An update that adds a megabyte of bytes beside kept pushes the document past the limit.
        QTest::newRow("grown by update") << "update" << QVariantMap{{"bio", QByteArray(1048576, 'x')}} << tooLarge;
    }

    void refusedDocuments()
    {
        QFETCH(QString, op);
        QFETCH(QVariantMap, data);
        QFETCH(QString, error);
        auto db = openDb(file());
        const DocumentReference ref = db->doc(QStringLiteral("users/u1"));
        // Every row starts from the same stored document.
        QVERIFY(await(ref.set({{"kept", true}})).ok);
        const auto result = op == QLatin1String("set") ? await(ref.set(data))
            : op == QLatin1String("merge")              ? await(ref.set(data, SetOptions::merge()))
                                                        : await(ref.update(data));
        if (error.isEmpty()) {
            QVERIFY2(result.ok, qPrintable(result.error ? result.error->message() : QString()));
        } else {
            QCOMPARE(errorCode(result.error), QStringLiteral("invalid-argument"));
            QVERIFY2(result.error->message().contains(error), qPrintable(result.error->message()));
            // A refused write leaves the stored document as it was.
            QCOMPARE(await(ref.get()).value->data(), (QVariantMap{{"kept", true}}));
        }
        // Whatever was stored reads back, also in a whole-collection query.
        QSignalSpy reported(db.get(), &Database::unreadableDocuments);
        // A whole-collection read must find exactly one document and report nothing unreadable,
        // even after the largest stored document.
        QCOMPARE(await(db->collection(QStringLiteral("users")).get()).value->size(), 1);
        QCOMPARE(reported.size(), 0);
    }

    void indexListStaysConsistent_data()
    {
        // The second writer is either another handle in this process or a child process of this
        // binary.
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("two handles") << false;
        QTest::newRow("two processes") << true;
    }

    void indexListStaysConsistent()
    {
        QFETCH(bool, otherProcess);
        auto db = openDb(file());
        QVERIFY(await(db->doc(QStringLiteral("meals/a")).set({{"userId", "u1"}})).ok);
        // The second writer opens before the index exists.
        std::unique_ptr<Database> second;
        // The child is this binary started with --late-writer, which runs runLateWriter.
        QProcess child;
        if (otherProcess) {
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--late-writer"), file()});
            child.start();
            QVERIFY(child.waitForReadyRead(10000));
            // The child's database is open before the index is built below.
            QCOMPARE(child.readAllStandardOutput(), QByteArray("open\n"));
        } else {
            second = openDb(file());
        }
        const auto byUser = [](Database *d) { return d->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("userId"), "u1"); };
        // The index is built only now, after the second handle was opened.
        QCOMPARE(ids(await(byUser(db.get()).get()).value->docs()), QStringList{"a"}); // makes the index
        if (otherProcess) {
            // The line releases the child, which then writes meals/b and exits.
            child.write("go\n");
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitCode(), 0);
        } else {
            QVERIFY(await(second->doc(QStringLiteral("meals/b")).set({{"userId", "u1"}})).ok);
        }
        // b, written by the handle opened before the index existed, must still be found through
        // the index.
        QCOMPARE(ids(await(byUser(db.get()).get()).value->docs()), (QStringList{"a", "b"}));
        db.reset();
        second.reset();
        // A fresh handle reads the index as stored in the file.
        db = openDb(file());
        QCOMPARE(ids(await(byUser(db.get()).get()).value->docs()), (QStringList{"a", "b"}));
    }


    void interruptedIndexIsFinished()
    {
        const auto byUser = [](Database *d) { return d->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("userId"), "u1"); };
        {
            auto db = openDb(file());
            for (const char *id : {"a", "b", "c"})
                QVERIFY(await(db->doc(QStringLiteral("meals/") + QLatin1String(id)).set({{"userId", "u1"}})).ok);
            QCOMPARE(await(byUser(db.get()).get()).value->size(), 3);
        }
        // As if the process had stopped after indexing the first document.
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(file().toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        // Marks the index as built only up to a's row and removes the index entries of b and c.
        QCOMPARE(sqlite3_exec(raw,
                              "UPDATE fields SET built=(SELECT id FROM docs WHERE name='a');"
                              "DELETE FROM idx WHERE doc IN (SELECT id FROM docs WHERE name IN ('b','c'))",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // A new handle must find the interrupted build and finish it.
        auto db = openDb(file());
        QVERIFY(await(db->doc(QStringLiteral("meals/d")).set({{"userId", "u1"}})).ok); // indexed by its commit
        QCOMPARE(ids(await(byUser(db.get()).get()).value->docs()), (QStringList{"a", "b", "c", "d"}));
        sqlite3_stmt *s = nullptr;
        // The raw handle opened above now reads what the library left: a whole index leaves built
        // NULL for every field.
        QCOMPARE(sqlite3_prepare_v2(raw, "SELECT count(*) FROM fields WHERE built IS NOT NULL", -1, &s, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(s, 0), 0); // complete again
        sqlite3_finalize(s);
        sqlite3_close(raw);
    }

    void firstSchemaIsUpdated()
    {
        const auto byUser = [](Database *d) { return d->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("userId"), "u1"); };
        {
            auto db = openDb(file());
            QVERIFY(await(db->doc(QStringLiteral("meals/a")).set({{"userId", "u1"}})).ok);
            QCOMPARE(await(byUser(db.get()).get()).value->size(), 1);
        }
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(file().toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        // Dropping built and setting user_version to 1 makes the file look like the first schema,
        // which open must upgrade.
        QCOMPARE(sqlite3_exec(raw, "ALTER TABLE fields DROP COLUMN built; PRAGMA user_version=1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        auto db = openDb(file());
        QVERIFY(db);
        // The upgraded file takes new writes and finds both documents through the index.
        QVERIFY(await(db->doc(QStringLiteral("meals/b")).set({{"userId", "u1"}})).ok);
        QCOMPARE(ids(await(byUser(db.get()).get()).value->docs()), (QStringList{"a", "b"}));
    }

    void documentListener()
    {
        auto db = openDb(file());
        const DocumentReference ref = db->doc(QStringLiteral("users/u1"));
        QList<QVariant> seen; // invalid: missing
        // Every callback must be for users/u1; a missing document is recorded as an invalid
        // QVariant.
        ListenerRegistration reg = ref.addSnapshotListener([&](const DocumentSnapshot &s, const std::optional<Error> &e) {
            QVERIFY(!e);
            QCOMPARE(s.id(), QStringLiteral("u1"));
            QCOMPARE(s.reference().path(), QStringLiteral("users/u1"));
            seen << (s.exists() ? QVariant(s.data()) : QVariant());
        });
        // The first callback reports the document as missing.
        QTRY_COMPARE(seen.size(), 1);
        QVERIFY(!seen.last().isValid());
        await(ref.set({{"name", "Sara"}}));
        QCOMPARE(seen.size(), 2);
        await(ref.update({{"goal", 2000}}));
        QCOMPARE(seen.size(), 3);
        COMPARE_VALUE(seen.last(), QVariant(QVariantMap{{"name", "Sara"}, {"goal", i64(2000)}}));
        await(ref.set({{"name", "Sara"}, {"goal", 2000}})); // no change
        // A write to another document in the same collection does not reach this listener.
        await(db->doc(QStringLiteral("users/u2")).set({{"name", "Omar"}}));
        QCOMPARE(seen.size(), 3);
        // Deleting the document brings another callback, again as missing.
        await(ref.remove());
        QCOMPARE(seen.size(), 4);
        QVERIFY(!seen.last().isValid());
        reg.remove();
    }

    void batchIsAllOrNothing()
    {
        auto db = openDb(file());
        QueryRecorder rec;
        ListenerRegistration reg = db->collection(QStringLiteral("meals")).addSnapshotListener(std::ref(rec));
        QTRY_COMPARE(rec.results.size(), 1);
        // The batch sets a and updates a missing document; the update's not-found must undo the
        // set too.
        const auto result = await(db->batch()
                                      .set(db->doc(QStringLiteral("meals/a")), {{"n", 1}})
                                      .update(db->doc(QStringLiteral("meals/missing")), {{"n", 2}})
                                      .commit());
        QCOMPARE(errorCode(result.error), QStringLiteral("not-found"));
        QVERIFY(!await(db->doc(QStringLiteral("meals/a")).get()).value->exists());
        // A refused batch produces no snapshot.
        QCOMPARE(rec.results.size(), 1);

        WriteBatch batch = db->batch();
        batch.set(db->doc(QStringLiteral("meals/a")), {{"n", 1}}).set(db->doc(QStringLiteral("meals/b")), {{"n", 2}});
        QVERIFY(await(batch.commit()).ok);
        QCOMPARE(rec.changes.last(), (QStringList{"added a -1 0", "added b -1 1"}));
        // A batch commits once; committing it a second time fails with failed-precondition.
        QCOMPARE(errorCode(await(batch.commit()).error), QStringLiteral("failed-precondition"));
        reg.remove();
    }

    void failedCommitSavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        // Each kind of write that ends in a commit.
        for (const char *k : {"set", "update", "delete", "add", "batch", "transaction"}) QTest::newRow(k) << QString::fromLatin1(k);
    }

    void failedCommitSavesNothing()
    {
        QFETCH(QString, kind);
        const QVariantMap before{{"n", i64(1)}};
        {
            auto db = openDb(file());
            const DocumentReference a = db->doc(QStringLiteral("meals/a"));
            QVERIFY(await(a.set(before)).ok);
            QueryRecorder rec;
            ListenerRegistration reg = db->collection(QStringLiteral("meals")).addSnapshotListener(std::ref(rec));
            QTRY_COMPARE(rec.results.size(), 1);

            // Makes the next commit fail with unavailable.
            db->failNextCommit();
            Outcome<void> result;
            if (kind == QLatin1String("set")) result = await(a.set({{"n", 2}}));
            else if (kind == QLatin1String("update")) result = await(a.update({{"n", FieldValue::increment(1)}}));
            else if (kind == QLatin1String("delete")) result = await(a.remove());
            else if (kind == QLatin1String("add")) result.error = await(db->collection(QStringLiteral("meals")).add({{"n", 3}})).error;
            else if (kind == QLatin1String("batch"))
                result = await(db->batch().set(db->doc(QStringLiteral("meals/b")), {{"n", 2}}).remove(a).commit());
            else
                result.error = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<int> {
                                   auto read = tx.get(a);
                                   const DocumentSnapshot s = co_await read;
                                   tx.update(a, {{"n", s.get(QStringLiteral("n")).toLongLong() + 1}});
                                   tx.set(db->doc(QStringLiteral("meals/b")), {{"n", 1}});
                                   co_return 0;
                               })).error;
            QCOMPARE(errorCode(result.error), QStringLiteral("unavailable"));
            QCOMPARE(rec.results.size(), 1); // listeners heard nothing
            QVERIFY(rec.fault.isEmpty());
            // Only a remains, with its old data, and no document from the failed write.
            const auto all = await(db->collection(QStringLiteral("meals")).get());
            QCOMPARE(ids(all.value->docs()), QStringList{"a"});
            COMPARE_VALUE(QVariant(all.value->docs().first().data()), QVariant(before));

            // The fault was for one commit only.
            QVERIFY(await(db->doc(QStringLiteral("meals/c")).set({{"n", 5}})).ok);
            // c lands at index 1, after a, in the listener that heard nothing of the failed
            // commit.
            QCOMPARE(rec.changes.last(), QStringList{"added c -1 1"});
            reg.remove();
        }
        // After reopening, the file holds a unchanged and c, so the failed commit left nothing on
        // disk either.
        auto db = openDb(file());
        const auto all = await(db->collection(QStringLiteral("meals")).get());
        QCOMPARE(ids(all.value->docs()), (QStringList{"a", "c"}));
        COMPARE_VALUE(QVariant(all.value->docs().first().data()), QVariant(before));
    }

    void transactions()
    {
        auto db = openDb(file());
        const DocumentReference counter = db->doc(QStringLiteral("state/counter"));
        QVERIFY(await(counter.set({{"n", 1}})).ok);

        // Reads, then writes from what it read.
        const auto bump = [&](Transaction &tx) -> QCoro::Task<qint64> {
            auto read = tx.get(counter);
            const DocumentSnapshot s = co_await read;
            const qint64 next = s.get(QStringLiteral("n")).toLongLong() + 1;
            tx.update(counter, {{"n", next}});
            co_return next;
        };
        QCOMPARE(*await(db->runTransaction(bump)).value, 2);

        // Another write between its read and its commit makes it run again.
        int attempts = 0;
        // The first attempt writes 10 outside the transaction after its read, so its commit is
        // refused; the second attempt reads 10 and writes 11.
        const auto result = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<qint64> {
            ++attempts;
            auto read = tx.get(counter);
            const DocumentSnapshot s = co_await read;
            if (attempts == 1) {
                const QVariantMap ten{{"n", 10}}; // a braced map inside co_await trips g++ 12
                auto write = counter.set(ten);
                co_await write;
            }
            tx.set(counter, {{"n", s.get(QStringLiteral("n")).toLongLong() + 1}});
            co_return s.get(QStringLiteral("n")).toLongLong() + 1;
        }));
        QCOMPARE(attempts, 2);
        QCOMPARE(*result.value, 11);
        COMPARE_VALUE(await(counter.get()).value->get(QStringLiteral("n")), i64(11));

        // Always disturbed: gives up with "aborted" and writes nothing of its own.
        attempts = 0;
        // Every attempt is disturbed by a write of 100 plus the attempt number, so after five
        // attempts it gives up, and the last outside write, 105, stays.
        const auto aborted = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<void> {
            ++attempts;
            auto read = tx.get(counter);
            co_await read;
            const QVariantMap other{{"n", 100 + attempts}};
            auto write = counter.set(other);
            co_await write;
            tx.set(counter, {{"n", -1}});
        }));
        QCOMPARE(errorCode(aborted.error), QStringLiteral("aborted"));
        QCOMPARE(attempts, 5);
        COMPARE_VALUE(await(counter.get()).value->get(QStringLiteral("n")), i64(105));

        // Reads after writes are refused; nothing is written.
        const auto late = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<void> {
            tx.set(db->doc(QStringLiteral("state/other")), {{"x", 1}});
            auto read = tx.get(counter);
            co_await read;
        }));
        QCOMPARE(errorCode(late.error), QStringLiteral("invalid-argument"));
        QVERIFY(!await(db->doc(QStringLiteral("state/other")).get()).value->exists());

        // An error of the function ends it without writing.
        const auto thrown = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<void> {
            tx.set(db->doc(QStringLiteral("state/other")), {{"x", 1}});
            throw Error(QStringLiteral("cancelled"), QStringLiteral("changed my mind"));
            co_return;
        }));
        QCOMPARE(errorCode(thrown.error), QStringLiteral("cancelled"));
        QVERIFY(!await(db->doc(QStringLiteral("state/other")).get()).value->exists());

        // An update of a missing document fails the whole transaction.
        const auto missing = await(db->runTransaction([&](Transaction &tx) -> QCoro::Task<void> {
            tx.set(db->doc(QStringLiteral("state/other")), {{"x", 1}});
            tx.update(db->doc(QStringLiteral("state/none")), {{"x", 1}});
            co_return;
        }));
        QCOMPARE(errorCode(missing.error), QStringLiteral("not-found"));
        QVERIFY(!await(db->doc(QStringLiteral("state/other")).get()).value->exists());
    }

    // Each row prepares a file in its own way, and open must refuse it with a message containing
    // the given text.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer schema") << "newer" << "newer version";
        QTest::newRow("not a database") << "garbage" << "corrupt or is not a database";
        QTest::newRow("another app's database") << "foreign" << "not a database of this app";
        QTest::newRow("damaged schema page") << "damaged" << "corrupt or is not a database";
        QTest::newRow("damaged document pages") << "docs" << "problems in the stored documents (first: Page ";
        QTest::newRow("damaged index pages") << "idx" << "problems in the query index (first: Page ";
        QTest::newRow("missing folder") << "folder" << "Cannot open";
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString path = file();
        // Runs statements on a raw connection of its own and closes it.
        const auto sql = [&](const char *statements) {
            sqlite3 *raw = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
            sqlite3_busy_timeout(raw, 5000);
            QCOMPARE(sqlite3_exec(raw, statements, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        };
        if (kind == QLatin1String("newer")) {
            {
                auto db = openDb(path);
                QVERIFY(await(db->doc(QStringLiteral("meals/a")).set({{"n", 1}})).ok);
            }
            // A stored schema number one past what the library knows.
            sql(QByteArray("PRAGMA user_version=" + QByteArray::number(Database::kSchemaVersion + 1)).constData());
        } else if (kind == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Eight kilobytes of 'z', with no SQLite header at all.
            f.write(QByteArray(8192, 'z'));
        } else if (kind == QLatin1String("damaged")) {
            {
                auto db = openDb(path);
                QVERIFY(await(db->doc(QStringLiteral("meals/a")).set({{"n", 1}})).ok);
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(100); // past the file header: the table of tables
            f.write(QByteArray(1000, '\xff'));
        } else if (kind == QLatin1String("docs") || kind == QLatin1String("idx")) {
            // Garbage over a few pages of a real log: its documents, or the index of a queried field.
            {
                auto db = openDb(path);
                WriteBatch batch = db->batch();
                for (int i = 0; i < 400; ++i)
                    batch.set(db->doc(QStringLiteral("meals/m%1").arg(i)),
                              {{"name", QString(200, QChar('a' + i % 26))}});
                QVERIFY(await(batch.commit()).ok);
                // The names cycle through 26 letters, so 'b' belongs to m1, m27, … m391: 16
                // documents; this query also builds the name index.
                QCOMPARE(await(db->collection(QStringLiteral("meals")).whereEqualTo("name", QString(200, 'b')).get()).value->size(), 16);
            }
            QList<qint64> pages;
            sqlite3 *raw = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
            sqlite3_stmt *s = nullptr;
            // The dbstat table lists the leaf pages of the table or index whose name is kind,
            // "docs" or "idx".
            QCOMPARE(sqlite3_prepare_v2(raw, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno",
                                        -1, &s, nullptr), SQLITE_OK);
            sqlite3_bind_text(s, 1, kind.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(s) == SQLITE_ROW) pages.append(sqlite3_column_int64(s, 0));
            sqlite3_finalize(s);
            sqlite3_close(raw);
            // Three pages of documents or two of the index are overwritten; the first leaf page is
            // skipped, so more than count pages are needed.
            const int count = kind == QLatin1String("docs") ? 3 : 2;
            QVERIFY(pages.size() > count);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // A fixed seed gives the same garbage each run.
            QRandomGenerator garbage(7);
            for (int i = 0; i < count; ++i) {
                QByteArray page(4096, Qt::Uninitialized);
                garbage.fillRange(reinterpret_cast<quint32 *>(page.data()), page.size() / 4);
                // Page numbers start at 1, so page n starts at (n − 1) × 4096 in a file with
                // 4096-byte pages.
                f.seek((pages.at(1 + i) - 1) * 4096);
                f.write(page);
            }
        } else if (kind == QLatin1String("foreign")) {
            // A valid SQLite file with an unrelated table and row.
            sql("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')");
        } else {
            // A path whose folder does not exist.
            path = m_dir.filePath(QStringLiteral("no/such/folder/cloud.db"));
        }
        QFile f(path);
        // The bytes are taken before open so the check below can show that a refused file is not
        // changed; a missing file gives no bytes.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();

        QString error;
        QVERIFY(!Database::open(path, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A missing folder has no file to compare.
        if (kind != QLatin1String("folder")) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes); // refused files are left as they were
        }
    }

    // A long log is copied back into the file while the database stays open,
    // so that the log does not grow for as long as the app runs.
    void logIsCopiedBackWhileOpen()
    {
        auto db = openDb(file());
        // The main file's size just after it was made.
        const qint64 empty = QFileInfo(file()).size();
        for (int i = 0; i < 600; ++i) // past the 1,000 pages at which the copy starts
            QVERIFY(await(db->doc(QStringLiteral("meals/m%1").arg(i)).set({{"name", QString(300, 'x')}})).ok);
        // The main file grows only when log pages are copied into it; QTRY gives the copy time to
        // finish after the last commit.
        QTRY_VERIFY2(QFileInfo(file()).size() > empty + 100 * 1024, qPrintable(QString::number(QFileInfo(file()).size())));
    }

    // A commit only appends to the log: what waits for the disk (the log's
    // header at its start, and the log file's folder) is done on another
    // thread, after an open and after the log is copied back.
    void commitsDoNotWaitForTheDisk()
    {
        // Installed before opening, so the Database's files go through the counting VFS.
        MainThreadSyncs::install();
        openDb(file()).reset(); // made, then closed: the log is gone
        auto db = openDb(file());
        // Waits until the log has at least its 32-byte header, written after the open.
        QTRY_VERIFY(QFileInfo(file() + QStringLiteral("-wal")).size() >= 32);
        int before = MainThreadSyncs::count;
        for (int i = 0; i < 10; ++i)
            QVERIFY(await(db->doc(QStringLiteral("meals/a%1").arg(i)).set({{"name", QStringLiteral("x")}})).ok);
        // Ten commits must not sync on the main thread.
        QCOMPARE(MainThreadSyncs::count - before, 0);

        // The log's round before it is filled.
        const quint32 round = logRound(file());
        for (int i = 0; i < 600; ++i) // past the pages at which the log is copied back
            QVERIFY(await(db->doc(QStringLiteral("meals/m%1").arg(i)).set({{"name", QString(300, 'x')}})).ok);
        // The copy starts after a commit fills the log; one made while the
        // app still writes is not whole, and the next commit starts another.
        int more = 0;
        // Commits once more and reports whether the log has started a new round, that is, whether
        // it was copied back and restarted.
        const auto commitAndLook = [&] {
            return await(db->doc(QStringLiteral("meals/c%1").arg(more++)).set({{"name", QStringLiteral("x")}})).ok
                   && logRound(file()) > round;
        };
        QTRY_VERIFY(commitAndLook());
        before = MainThreadSyncs::count;
        for (int i = 0; i < 10; ++i)
            QVERIFY(await(db->doc(QStringLiteral("meals/b%1").arg(i)).set({{"name", QStringLiteral("x")}})).ok);
        // Commits after the restart must not sync on the main thread either.
        QCOMPARE(MainThreadSyncs::count - before, 0);
    }

    void killedWriterLosesNothing()
    {
        qint64 lastSeen = 0;
        // Five rounds, each starting a writer on the same file that continues the counter from the
        // previous round.
        for (int round = 0; round < 5; ++round) {
            QProcess child;
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--writer"), file()});
            child.start();
            QVERIFY(child.waitForStarted());
            // Stops between 20 and 319 batches past what was last seen, so the kill lands at a
            // different point each round.
            const qint64 target = lastSeen + 20 + QRandomGenerator::global()->bounded(300);
            QByteArray pending;
            while (lastSeen < target) {
                QVERIFY2(child.waitForReadyRead(10000), qPrintable(child.readAllStandardError()));
                pending += child.readAllStandardOutput();
                qsizetype nl;
                // Only whole lines are parsed; a partial line waits in pending for the rest.
                while ((nl = pending.indexOf('\n')) >= 0) {
                    const QByteArray line = pending.left(nl);
                    pending.remove(0, nl + 1);
                    QVERIFY(line.startsWith("committed "));
                    lastSeen = line.mid(10).toLongLong();
                }
            }
            child.kill(); // SIGKILL, in the middle of the stream
            QVERIFY(child.waitForFinished());
            // Lines written before the kill may still be in the pipe; they count as acknowledged
            // too.
            pending += child.readAllStandardOutput();
            for (const QByteArray &line : pending.split('\n'))
                if (line.startsWith("committed ")) lastSeen = line.mid(10).toLongLong();

            auto db = openDb(file());
            QVERIFY(db);
            const auto counter = await(db->doc(QStringLiteral("state/counter")).get());
            const qint64 n = counter.value->get(QStringLiteral("n")).toLongLong();
            // Every reported commit is there; at most the one in flight beyond it.
            QVERIFY2(n == lastSeen || n == lastSeen + 1, qPrintable(QStringLiteral("%1 vs %2").arg(n).arg(lastSeen)));
            const auto pairs = await(db->collection(QStringLiteral("pairs")).get());
            // Each batch adds two pair documents, so n batches give 2n.
            QCOMPARE(pairs.value->size(), int(2 * n));
            for (const DocumentSnapshot &d : pairs.value->docs()) {
                // The id after its first letter is the batch number.
                const qint64 i = d.id().mid(1).toLongLong();
                QVERIFY(i >= 1 && i <= n);
                COMPARE_VALUE(d.get(QStringLiteral("n")), i64(i));
                // Each surviving "a" document has its whole payload, not a truncated one.
                if (d.id().startsWith(QLatin1Char('a'))) QCOMPARE(d.get(QStringLiteral("payload")).toByteArray().size(), kWriterPayload);
            }
            // The next round is checked against what actually survived.
            lastSeen = n;
        }
        // After all rounds the file itself must pass SQLite's integrity check, which returns the
        // single row "ok".
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(file().toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))), QStringLiteral("ok"));
        sqlite3_finalize(s);
        sqlite3_close(raw);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // With exactly two arguments, the binary acts as one of the child processes; otherwise the
    // arguments go to QTest.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) return runWriter(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--late-writer") == 0) return runLateWriter(QString::fromLocal8Bit(argv[2]));
    DatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
