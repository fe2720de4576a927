/*
 * Runs WidgetSync::reconcileWater on the water queue the widget leaves in the shared store and
 * checks what comes out. Table rows set the raw queue text, run one import and compare three
 * things: the water documents written, the queue text left behind, and how many "dropped" and
 * "error" log lines appeared. Further cases cover a commit that fails, an entry queued again after
 * it was imported, a call made while an import runs, and a signed-out user whose queue waits for
 * sign-in.
 */
#include "WidgetFixture.h"

// Importing the water the widget queued: what is imported, what is dropped,
// and what stays queued.
class TestWaterImport : public QObject, WidgetFixture {
    Q_OBJECT

    void import() { QCoro::waitFor(WidgetSync::reconcileWater()); }

private slots:
    // Each test starts from a freshly opened fixture and closes it in cleanup, so the queue,
    // documents and log lines it checks come from that test alone.
    void init() { open(); }
    void cleanup() { close(); }

    void queueIsImported_data()
    {
        // queue is the raw text put in the store, and documents lists each written document as
        // amount@day. remaining is the queue text expected afterwards, and dropped counts the
        // "dropped" log lines.
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<int>("dropped");
        // A valid day given with the entry is kept as the document's day, even when it is not the
        // fixture's today.
        QTest::newRow("yesterday") << R"([{"amount":250,"ts":1,"date":"2026-02-28"}])"
                                   << QStringList{"250@2026-02-28"} << "[]" << 0;
        // Without a day, the entry is written for the fixture's today.
        QTest::newRow("no day: today") << R"([{"amount":300,"ts":1}])" << QStringList{"300@2026-03-01"} << "[]" << 0;
        // A zero, a missing and a negative amount each give one dropped line, three in all, and
        // the queue is still emptied.
        QTest::newRow("zero or no amount") << R"([{"amount":0,"ts":1},{"ts":2},{"amount":-5,"ts":3}])"
                                           << QStringList{} << "[]" << 3;
        // Amounts are rounded to whole millilitres and must land from 1 to 5000. So 0.4 gives 0
        // and is dropped, 0.5 gives 1, 5000.4 gives 5000, 5000.6 gives 5001 and is dropped, and
        // 249.6 gives 250. 1e308 and the text "250" are dropped too, making four drops.
        QTest::newRow("bounds of an amount")
            << R"([{"amount":0.4,"ts":1},{"amount":0.5,"ts":2},{"amount":5000.4,"ts":3},{"amount":5000.6,"ts":4},)"
               R"({"amount":1e308,"ts":5},{"amount":"250","ts":6},{"amount":249.6,"ts":7}])"
            << QStringList{"1@2026-03-01", "250@2026-03-01", "5000@2026-03-01"} << "[]" << 4;
        // A day must be a real calendar day written as zero-padded text. The impossible day, the
        // unpadded one, the number, the path-like text and the two entries that are not objects
        // are each dropped, six in all.
        QTest::newRow("days that are not days")
            << R"([{"amount":100,"ts":1,"date":"2026-02-30"},{"amount":100,"ts":2,"date":"2026-3-1"},)"
               R"({"amount":100,"ts":3,"date":20260301},{"amount":100,"ts":4,"date":"../x"},7,"text"])"
            << QStringList{} << "[]" << 6;
        // Two entries with the same ts and content count as one handover, so only one document is
        // written and nothing is dropped.
        QTest::newRow("one entry handed over twice")
            << R"([{"amount":200,"ts":5,"date":"2026-03-01"},{"amount":200,"ts":5,"date":"2026-03-01"}])"
            << QStringList{"200@2026-03-01"} << "[]" << 0;
        // Text that does not parse stays in the queue untouched and gives one error line, which
        // the test checks by data tag.
        QTest::newRow("not JSON is left") << R"([{"amount":)" << QStringList{} << R"([{"amount":)" << 0;
        // A JSON object instead of an array is also left as it is, with no drop and no error.
        QTest::newRow("not a list is left") << R"({"amount":250})" << QStringList{} << R"({"amount":250})" << 0;
        QTest::newRow("empty list is left") << "[]" << QStringList{} << "[]" << 0;
    }
    void queueIsImported()
    {
        QFETCH(QString, queue);
        QFETCH(QStringList, documents);
        QFETCH(QString, remaining);
        QFETCH(int, dropped);
        // this-> reaches the fixture's queue method, which the local QString of the same name
        // hides.
        this->queue(queue);
        import();
        QCOMPARE(waterDocuments(), documents);
        QCOMPARE(queued(), remaining);
        QCOMPARE(linesStartingWith("WidgetSync.reconcileWater dropped").size(), dropped);
        // Only the unparsable row expects an error line; every other row must log none.
        QCOMPARE(linesStartingWith("WidgetSync.reconcileWater error: ").size(), QTest::currentDataTag() == QLatin1String("not JSON is left") ? 1 : 0);
    }

    // failNextCommit makes only the next commit fail. The 100 entry is not written and stays
    // queued, while 200 is written and removed. The second import then finds only the 100 entry
    // and writes it, leaving the queue empty.
    void aFailedWriteKeepsItsEntry()
    {
        queue(R"([{"amount":100,"ts":1},{"amount":200,"ts":2}])");
        db->failNextCommit();
        import();
        QCOMPARE(waterDocuments(), QStringList{"200@2026-03-01"});
        QCOMPARE(queued(), R"([{"amount":100,"ts":1}])");
        import();
        QCOMPARE(waterDocuments(), (QStringList{"100@2026-03-01", "200@2026-03-01"}));
        QCOMPARE(queued(), "[]");
    }

    void anEntryImportedBeforeACrashIsNotWrittenAgain()
    {
        // The first import writes ts 42. Queued again beside ts 43, it must not be written twice,
        // so the result is two 150 documents rather than three. Entries of equal content are told
        // apart by ts.
        queue(R"([{"amount":150,"ts":42,"date":"2026-03-01"}])");
        import();
        // As if the removal had not happened: the entry is queued once more.
        queue(R"([{"amount":150,"ts":42,"date":"2026-03-01"},{"amount":150,"ts":43,"date":"2026-03-01"}])");
        import();
        QCOMPARE(waterDocuments(), (QStringList{"150@2026-03-01", "150@2026-03-01"}));
        QCOMPARE(queued(), "[]");
    }

    // The handler runs on the first activityLogged while the first import is running. It appends
    // entry 4 to the stored queue and starts a second reconcileWater, which must wait for the
    // running import. Afterwards all four entries are documents exactly once.
    void aCallDuringAnImportWaitsAndRunsOnceMore()
    {
        queue(R"([{"amount":100,"ts":1},{"amount":200,"ts":2},{"amount":300,"ts":3}])");
        // While the first import runs, the widget appends and the app returns to the front.
        std::optional<QCoro::Task<void>> during;
        QObject context;
        connect(meals, &MealsController::activityLogged, &context, [&] {
            // Later activityLogged signals, including those from the second import, must not start
            // yet another import.
            if (during) return;
            // The append goes through store().update; the lambda returns true so the changed
            // values are stored.
            QVERIFY(store().update([](AppGroupStore::Values &v) {
                QJsonArray a = QJsonDocument::fromJson(v.text(WaterQueue::key)->toUtf8()).array();
                a.append(QJsonObject{{"amount", 400}, {"ts", 4}});
                v.setText(WaterQueue::key, QJsonDocument(a).toJson(QJsonDocument::Compact));
                return true;
            }));
            during = WidgetSync::reconcileWater();
            QVERIFY(!during->isReady()); // it waits for the running import
        });
        import();
        QVERIFY(during);
        QCoro::waitFor(*during);
        QCOMPARE(waterDocuments(),
                 (QStringList{"100@2026-03-01", "200@2026-03-01", "300@2026-03-01", "400@2026-03-01"}));
        QCOMPARE(queued(), "[]");
    }

    // Signed out, an import leaves the queue as it is. After sign-in the queue empties with no
    // further import call from the test, which relies on the feed bound by bindFeed.
    void signedOutKeepsTheQueueUntilSignIn()
    {
        bindFeed();
        signOut();
        QTRY_VERIFY(!user->hasProfile());
        queue(R"([{"amount":250,"ts":1}])");
        import();
        QCOMPARE(queued(), R"([{"amount":250,"ts":1}])");
        signIn("sara@example.com");
        QTRY_COMPARE(queued(), "[]");
        QCOMPARE(waterDocuments(), QStringList{"250@2026-03-01"});
    }
};

QTEST_MAIN(TestWaterImport)
#include "test_water_import.moc"
