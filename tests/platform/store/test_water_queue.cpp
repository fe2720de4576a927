// The water queue as the app reads it: a list judged element by element.

#include "store/WaterQueue.h"

#include <QTest>

// Each row stores its text under the queue's key, reads it back, then judges every element of the
// list against one fixed day, sorting the results into taken entries and drop reasons.
class TestWaterQueue : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        // An entry taken with amount 100, no date and no ts is expected as 100, the day passed to
        // judge, and 0.
        QTest::addColumn<QStringList>("taken");   // amount@day@ts
        QTest::addColumn<QStringList>("dropped"); // why, in order
        // A missing date takes the day passed to judge and a missing ts becomes 0.
        QTest::newRow("valid") << R"([{"amount":250,"ts":5,"date":"2026-12-13"},{"amount":100}])" << true
                               << QStringList{"250@2026-12-13@5", "100@2026-12-14@0"} << QStringList{};
        QTest::newRow("mixed with non-objects")
            << R"([{"amount":250,"ts":5,"date":"2026-12-13"},7,"x",null,[1],{"amount":300,"ts":6}])" << true
            << QStringList{"250@2026-12-13@5", "300@2026-12-14@6"}
            << QStringList{"not an object", "not an object", "not an object", "not an object"};
        // Amount 0 is out of range and an impossible date is not a day, while amount 99.6 with ts
        // -4 is expected as amount 100 and ts 0.
        QTest::newRow("bad values") << R"([{"amount":0,"ts":1},{"amount":100,"ts":2,"date":"2026-02-30"},{"amount":99.6,"ts":-4}])"
                                    << true << QStringList{"100@2026-12-14@0"}
                                    << QStringList{"amount out of range", "not a day"};
        // Unparseable text and a JSON object that is not a list both make read return no value.
        QTest::newRow("garbage") << R"([{"amount":)" << false << QStringList{} << QStringList{};
        QTest::newRow("not a list") << R"({"amount":250})" << false << QStringList{} << QStringList{};
        // Empty text counts as readable, with nothing in it, just as "[]" does.
        QTest::newRow("empty text") << "" << true << QStringList{} << QStringList{};
        QTest::newRow("empty list") << "[]" << true << QStringList{} << QStringList{};
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, dropped);
        AppGroupStore::Values values;
        values.setText(QString::fromLatin1(WaterQueue::key), text);
        const auto queue = WaterQueue::read(values);
        QCOMPARE(queue.has_value(), readable);
        QStringList seenTaken, seenDropped;
        // An unreadable queue gives an empty array here, so rows that expect read to fail also
        // expect nothing taken or dropped.
        for (const QJsonValue &element : queue.value_or(QJsonArray())) {
            const WaterQueue::Entry e = WaterQueue::judge(element, QStringLiteral("2026-12-14"));
            // An empty drop reason marks the entry as taken.
            if (e.dropped.isEmpty())
                seenTaken << QStringLiteral("%1@%2@%3").arg(e.amount).arg(e.day).arg(e.ts);
            else
                seenDropped << e.dropped;
        }
        QCOMPARE(seenTaken, taken);
        QCOMPARE(seenDropped, dropped);
    }
};

QTEST_GUILESS_MAIN(TestWaterQueue)
#include "test_water_queue.moc"
