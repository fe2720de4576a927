// KeyedListModel::sync: whatever the held and incoming lists, the model ends
// holding exactly the incoming rows, in order, and a row that stays is never
// removed and inserted again; every signal is checked by QAbstractItemModelTester.

#include "utils/KeyedListModel.h"
#include "utils/KeyedMapModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A row "k=v": key k, shown value v.
struct Row {
    QString key;
    QString value;
};

// Test model keyed by Row::key. update reports a change only when the value differs, and arrived
// and left count the rows that enter and leave.
class Model : public KeyedListModel<Row> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!isRow(index) || role != Qt::DisplayRole) return {};
        // Shows a row as key=value; key a with value 1 shows as a=1.
        return rowAt(index.row()).key + u'=' + rowAt(index.row()).value;
    }
    void apply(const QStringList &rows, bool handOver = false)
    {
        QList<Row> incoming;
        // Splits each string at its first '=', so a=1 gives key a and value 1.
        for (const QString &r : rows) incoming.append({r.section(u'=', 0, 0), r.section(u'=', 1)});
        sync(incoming, handOver);
    }
    QStringList shown() const
    {
        QStringList out;
        for (int i = 0; i < rowCount(); ++i) out.append(data(index(i), Qt::DisplayRole).toString());
        return out;
    }
    int arrivals = 0, departures = 0;

protected:
    QString keyOf(const Row &row) const override { return row.key; }
    bool update(Row &held, Row &incoming) override
    {
        // Returning false leaves the row as it was; the "same list" row expects no dataChanged at
        // all.
        if (held.value == incoming.value) return false;
        held.value = incoming.value;
        return true;
    }
    void arrived(Row &) override { ++arrivals; }
    void left(Row &) override { ++departures; }
};

// Splits on spaces and drops empty pieces.
QStringList rows(const char *list) { return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts); }

} // namespace

class TestKeyedListModel : public QObject {
    Q_OBJECT
private slots:
    void sync_data();
    void sync();
    void mapModelRowsAndCount();
};

void TestKeyedListModel::sync_data()
{
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<bool>("handOver");
    // Rows inserted, removed, moved, changed in place (each a signal).
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("changed");

    QTest::newRow("first fill") << QStringList() << rows("a=1 b=1 c=1") << false << 3 << 0 << 0 << 0;
    QTest::newRow("emptied") << rows("a=1 b=1 c=1") << QStringList() << false << 0 << 3 << 0 << 0;
    QTest::newRow("same list") << rows("a=1 b=1") << rows("a=1 b=1") << false << 0 << 0 << 0 << 0;
    QTest::newRow("insert at front, middle, end") << rows("b=1 d=1") << rows("a=1 b=1 c=1 d=1 e=1") << false << 3 << 0 << 0 << 0;
    QTest::newRow("remove front, middle, end") << rows("a=1 b=1 c=1 d=1 e=1") << rows("b=1 d=1") << false << 0 << 3 << 0 << 0;
    QTest::newRow("change in place") << rows("a=1 b=1 c=1") << rows("a=1 b=2 c=1") << false << 0 << 0 << 0 << 1;
    QTest::newRow("last to first") << rows("a=1 b=1 c=1") << rows("c=1 a=1 b=1") << false << 0 << 0 << 1 << 0;
    // The two rotations need one move and two moves, so the table fixes which rows sync moves, not
    // just the final order.
    QTest::newRow("first to last") << rows("a=1 b=1 c=1") << rows("b=1 c=1 a=1") << false << 0 << 0 << 2 << 0;
    QTest::newRow("reversed and changed") << rows("a=1 b=1 c=1 d=1") << rows("d=2 c=1 b=1 a=2") << false << 0 << 0 << 3 << 2;
    QTest::newRow("all at once") << rows("a=1 b=1 c=1 d=1") << rows("e=1 c=2 a=1 f=1") << false << 2 << 2 << 1 << 1;
    QTest::newRow("wholly other list") << rows("a=1 b=1") << rows("x=1 y=1 z=1") << false << 3 << 2 << 0 << 0;
    // With handOver, held rows that leave are reused for rows that arrive: a and b become x and y
    // as two changes, and only z is inserted.
    QTest::newRow("wholly other list, handed over") << rows("a=1 b=1") << rows("x=1 y=1 z=1") << true << 1 << 0 << 0 << 2;
    // The stayer s keeps its place while a and b are handed over around it, and its own new value
    // adds a third change.
    QTest::newRow("handed over around a stayer") << rows("a=1 s=1 b=1") << rows("x=1 s=2 y=1") << true << 0 << 0 << 0 << 3;
    // Keys are meant to be unique; a list that repeats one still shows as given.
    QTest::newRow("duplicate arrives") << rows("a=1 b=1") << rows("a=1 a=2 b=1") << false << 1 << 0 << 0 << 0;
    QTest::newRow("duplicate held, one goes") << rows("a=1 a=2 b=1") << rows("b=1 a=1") << false << 0 << 1 << 1 << 0;
    QTest::newRow("duplicates both sides") << rows("a=1 b=1 a=2") << rows("a=3 a=4 b=1 a=5") << false << 1 << 0 << 1 << 2;
}

void TestKeyedListModel::sync()
{
    QFETCH(QStringList, from);
    QFETCH(QStringList, to);
    QFETCH(bool, handOver);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    QFETCH(int, changed);

    Model model;
    // Fatal mode stops the test at the first breach of the model contract in any signal that sync
    // emits.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(from);
    QCOMPARE(model.shown(), from);
    // The hook counts are recorded here so that only the second sync is checked.
    const int arrivalsBefore = model.arrivals, departuresBefore = model.departures;

    int ins = 0, rem = 0;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) { ins += last - first + 1; });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex &, int first, int last) { rem += last - first + 1; });
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.apply(to, handOver);

    QCOMPARE(model.shown(), to);
    QCOMPARE(ins, inserted);
    QCOMPARE(rem, removed);
    QCOMPARE(moves.size(), moved);
    QCOMPARE(changes.size(), changed);
    QCOMPARE(resets.size(), 0);
    // Every row that arrived was announced, every one that left was let go.
    QCOMPARE(model.arrivals - arrivalsBefore - model.departures + departuresBefore, int(to.size() - from.size()));
}

void TestKeyedListModel::mapModelRowsAndCount()
{
    KeyedMapModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy count(&model, &KeyedMapModel::countChanged);
    // Each row is a QVariantMap whose key entry gives its identity.
    const auto row = [](const char *key, int n) { return QVariantMap{{"key", key}, {"n", n}}; };

    model.setRows({row("a", 1), row("b", 1)});
    QCOMPARE(model.count(), 2);
    QCOMPARE(count.size(), 2); // one per inserted row
    const QPersistentModelIndex b = model.index(1);

    // b stays with a new n and moves to the front; a leaves and c arrives.
    model.setRows({row("b", 2), row("c", 1)});
    QCOMPARE(model.count(), 2);
    QVERIFY(b.isValid()); // the row that stayed is the same row
    QCOMPARE(b.row(), 0);
    const QHash<int, QByteArray> roles = model.roleNames();
    // The row role returns the whole map, which now holds b's new n of 2.
    QCOMPARE(model.data(b, roles.key("row")).toMap().value("n").toInt(), 2);
    QCOMPARE(model.data(model.index(1), roles.key("key")).toString(), QStringLiteral("c"));
}

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "test_keyed_list_model.moc"
