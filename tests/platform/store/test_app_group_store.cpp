/*
 * Tests AppGroupStore, a typed key/value file in a shared folder that several openers read and
 * write, and WidgetReload, which keeps per-kind reload counters in that folder. Values are
 * integers, reals or text kept apart by type; set() applies a whole batch or nothing, and update()
 * edits through a callback that may decline. Writers take a lock file beside the store, give up
 * after a timeout while a live holder keeps it, and take over a lock no live holder keeps. Each
 * test gets a fresh temporary folder from init().
 */
#include "facility/FileLock.h"
#include "store/AppGroupStore.h"
#include "store/WidgetReload.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAppGroupStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The group subfolder does not exist at first; the store's first write creates it, which is
    // why the test writing the file directly makes it first.
    QString folder() const { return m_dir->filePath(QStringLiteral("group")); }

private slots:
    // Replacing the pointer deletes the previous temporary folder, so no store file or lock
    // carries into the next test.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void typesStayApart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("asInteger");
        QTest::addColumn<QVariant>("asReal");
        QTest::addColumn<QVariant>("asText");
        const QVariant none;
        QTest::newRow("integer") << QVariant(2000) << QVariant(qint64(2000)) << none << none;
        QTest::newRow("large integer") << QVariant(qint64(1) << 60) << QVariant(qint64(1) << 60) << none << none;
        // A whole real such as 320.0 stays a real and is not read as the integer 320.
        QTest::newRow("whole real") << QVariant(320.0) << none << QVariant(320.0) << none;
        QTest::newRow("real") << QVariant(2.5) << none << QVariant(2.5) << none;
        QTest::newRow("text of digits") << QVariant(QStringLiteral("2000")) << none << none << QVariant(QStringLiteral("2000"));
        // An empty string is stored as text, unlike an invalid QVariant, which removes its key.
        QTest::newRow("empty text") << QVariant(QString()) << none << none << QVariant(QString());
    }
    void typesStayApart()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, asInteger);
        QFETCH(QVariant, asReal);
        QFETCH(QVariant, asText);
        QVERIFY(AppGroupStore(folder()).set({{QStringLiteral("k"), stored}}));
        // A second instance over the same folder can see the value only through the file, not
        // through the writer's memory.
        const AppGroupStore reader(folder());  // another opener, as the widget program is
        const auto i = reader.integer(QStringLiteral("k"));
        const auto r = reader.real(QStringLiteral("k"));
        const auto t = reader.text(QStringLiteral("k"));
        QCOMPARE(i ? QVariant(*i) : QVariant(), asInteger);
        QCOMPARE(r ? QVariant(*r) : QVariant(), asReal);
        QCOMPARE(t ? QVariant(*t) : QVariant(), asText);
    }

    void setCommitsAllOrNothing()
    {
        AppGroupStore store(folder());
        // Starts with a = 1 and b = x.
        QVERIFY(store.set({{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}));
        // An invalid value removes its key; an unsupported type refuses the whole set.
        QVERIFY(store.set({{QStringLiteral("a"), QVariant()}, {QStringLiteral("c"), 3}}));
        // The bool is unsupported, so b keeps x even though it was paired with a valid change.
        QVERIFY(!store.set({{QStringLiteral("b"), QStringLiteral("y")}, {QStringLiteral("d"), true}}));
        // NaN is refused in the same way as the bool.
        QVERIFY(!store.set({{QStringLiteral("b"), qQNaN()}}));
        const auto v = store.values();
        // Only b and c remain: a was removed by its invalid value and d never landed.
        QCOMPARE(v.keys(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(v.text(QStringLiteral("b")), QStringLiteral("x"));
        QCOMPARE(v.integer(QStringLiteral("c")), 3);
    }

    void readsSeeTheOtherWriter()
    {
        AppGroupStore app(folder());
        AppGroupStore widget(folder());
        // Reads go to the file each time: app sees what widget wrote without being reopened.
        QCOMPARE(app.text(QStringLiteral("pending")), std::nullopt);
        QVERIFY(widget.update([](AppGroupStore::Values &v) {
            v.setText(QStringLiteral("pending"), QStringLiteral("[1]"));
            return true;
        }));
        QCOMPARE(app.text(QStringLiteral("pending")), QStringLiteral("[1]"));
        // A change that declines writes nothing and is no failure.
        QVERIFY(app.update([](AppGroupStore::Values &v) { v.remove(QStringLiteral("pending")); return false; }));
        QCOMPARE(widget.text(QStringLiteral("pending")), QStringLiteral("[1]"));
    }

    void writerWaitsForTheLockHolder()
    {
        AppGroupStore store(folder());
        QVERIFY(store.set({{QStringLiteral("a"), 1}}));
        // The store's lock is its file path plus .lock; holding it with a plain QLockFile from
        // this process blocks the store.
        QLockFile other(store.filePath() + QStringLiteral(".lock"));
        QVERIFY(other.tryLock(0));
        // A 50 ms timeout makes the blocked set give up quickly and return false, leaving a = 1.
        store.setLockTimeoutMs(50);
        QVERIFY(!store.set({{QStringLiteral("a"), 2}}));
        QCOMPARE(store.integer(QStringLiteral("a")), 1);
        other.unlock();
        QVERIFY(store.set({{QStringLiteral("a"), 2}}));
        QCOMPARE(store.integer(QStringLiteral("a")), 2);
    }

    // A lock file left by a process that was killed while it held the lock
    // (however far it got writing its name) holds nobody: the next write
    // takes it over at once and leaves no lock file behind.
    void lockLeftBehindIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("empty: killed before it wrote its name") << QByteArray();
        QTest::newRow("half its name") << QByteArray("12");
        QTest::newRow("a process that has ended") << QByteArray("2147483646\nNalvoWidgetExtension\n\n");
        QTest::newRow("this process, which holds no lock") << QByteArray::number(QCoreApplication::applicationPid())
                                                                  + "\ntest_app_group_store\n\n";
        QTest::newRow("a process on another machine") << QByteArray("4242\nnalvo\nanother-host\n");
    }
    void lockLeftBehindIsTakenOver()
    {
        QFETCH(QByteArray, left);
        AppGroupStore store(folder());
        // The first write creates the folder and the store before a lock file is planted beside
        // it.
        QVERIFY(store.set({{QStringLiteral("a"), 1}}));
        const QString lockPath = store.filePath() + QStringLiteral(".lock");
        QFile lockFile(lockPath);
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(left);
        lockFile.close();
        store.setLockTimeoutMs(0); // no waiting: nobody holds it
        QVERIFY(store.set({{QStringLiteral("a"), 2}}));
        QCOMPARE(store.integer(QStringLiteral("a")), 2);
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // A holder that is alive keeps the lock, however its file reads; the
    // write that gave up names it.
    void busyWriteNamesTheHolder()
    {
        AppGroupStore store(folder());
        QVERIFY(store.set({{QStringLiteral("a"), 1}}));
        // A live FileLock in this process holds the lock, and its owner record names this pid.
        FileLock holder(store.filePath() + QStringLiteral(".lock"));
        QVERIFY(holder.tryLock(0));
        QCOMPARE(holder.owner().value_or(FileLock::Owner()).pid, QCoreApplication::applicationPid());
        // The holder stays alive with an empty file and, unlike a lock left behind, is not taken
        // over; the warning then cannot name it.
        QFile(holder.path()).resize(0); // as if its name were lost
        store.setLockTimeoutMs(50);
        // ignoreMessage hides the expected warning and fails the test if it is never logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^App-group store busy: .*store.json \\(held by another process\\)$"));
        QVERIFY(!store.set({{QStringLiteral("a"), 2}}));
        holder.unlock();
        // Locking again writes the owner record afresh, so the next warning names the program and
        // its pid.
        QVERIFY(holder.tryLock(0));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^App-group store busy: .*store.json \\(held by "
                                                                             "test_app_group_store, pid %1\\)$")
                                                                  .arg(QCoreApplication::applicationPid())));
        QVERIFY(!store.set({{QStringLiteral("a"), 2}}));
        QCOMPARE(store.integer(QStringLiteral("a")), 1);
        holder.unlock();
        QVERIFY(store.set({{QStringLiteral("a"), 2}}));
        QCOMPARE(store.integer(QStringLiteral("a")), 2);
    }

    void foreignCellsAreSkipped()
    {
        QDir().mkpath(folder());
        QFile f(AppGroupStore(folder()).filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only d survives: each other cell either is not an object or holds a payload that does
        // not fit its tag, and is skipped without failing the read.
        f.write(R"({"a":{"i":1.5},"b":{"s":3},"c":7,"d":{"i":4},"e":{"r":"x"}})");
        f.close();
        const auto v = AppGroupStore(folder()).values();
        QCOMPARE(v.keys(), QStringList{QStringLiteral("d")});
    }

    void groupFolderIsInsideTheDataFolder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("folder");
        // A plain id becomes a folder under app_groups in the data folder.
        QTest::newRow("plain") << "group.x" << "/data/app_groups/group.x";
        // Ids that could climb out of app_groups, or are empty, fall back to the default group
        // folder and log a warning.
        QTest::newRow("parent") << ".." << "/data/app_groups/group.com.vantrel.nalvo";
        QTest::newRow("path") << "a/../../b" << "/data/app_groups/group.com.vantrel.nalvo";
        QTest::newRow("empty") << "" << "/data/app_groups/group.com.vantrel.nalvo";
    }
    void groupFolderIsInsideTheDataFolder()
    {
        QFETCH(QString, id);
        QFETCH(QString, folder);
        // Every id but the plain one is expected to log not a plain name.
        if (id != QStringLiteral("group.x")) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a plain name"));
        QCOMPARE(AppGroupStore::folderFor(QStringLiteral("/data"), id), folder);
    }

    void reloadBumpsItsKindAndLogs()
    {
        const QString calorie = QString::fromLatin1(WidgetReload::kCalorie);
        const QString water = QString::fromLatin1(WidgetReload::kWater);
        // A kind never reloaded reads generation 0.
        QCOMPARE(WidgetReload::generation(folder(), calorie), 0);
        // The expected info messages, in order; each reload bumps its kind's generation by one and
        // logs the new value.
        QTest::ignoreMessage(QtInfoMsg, "Widget reload: NalvoCalorieWidget 1");
        QTest::ignoreMessage(QtInfoMsg, "Widget reload: NalvoCalorieWidget 2");
        QTest::ignoreMessage(QtInfoMsg, "Widget reload: NalvoWaterWidget 1");
        QVERIFY(WidgetReload::reload(folder(), calorie));
        QVERIFY(WidgetReload::reload(folder(), calorie));
        QVERIFY(WidgetReload::reload(folder(), water));
        // A kind other than the two constants is refused.
        QVERIFY(!WidgetReload::reload(folder(), QStringLiteral("Other")));
        QCOMPARE(WidgetReload::generation(folder(), calorie), 2);
        QCOMPARE(WidgetReload::generation(folder(), water), 1);
        // The generations live apart from the shared values.
        QVERIFY(AppGroupStore(folder()).values().keys().isEmpty());
    }
};

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestAppGroupStore)
#include "test_app_group_store.moc"
