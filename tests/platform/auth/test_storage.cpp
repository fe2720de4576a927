/*
 * Checks cloud::Storage, whose coroutine calls are run synchronously through syncWait, with
 * failures read as codes through codeOf. One test gives each of four calls paths that try to leave
 * the storage folder or are malformed. It expects invalid-argument and checks that no file outside
 * was touched. The other test takes one object through put, read, a size-capped read, a download
 * URL, replacement from a local file and removal.
 */
#include "cloud/Storage.h"

#include "facility/SyncWait.h"
#include "support/ErrorCode.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using cloud::Storage;

class TestStorage : public QObject {
    Q_OBJECT

private slots:
    void refusedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << "../escape.txt";
        QTest::newRow("parent inside") << "meal_images/../../escape.txt";
        QTest::newRow("parent at end") << "meal_images/..";
        QTest::newRow("absolute") << "/tmp/escape.txt";
        // Refused on every platform the test runs on, not only where drive letters exist.
        QTest::newRow("drive letter") << "C:/escape.txt";
        QTest::newRow("backslash") << "meal_images\\..\\..\\escape.txt";
        // Empty and dot segments are refused even though they would resolve inside the folder.
        QTest::newRow("empty segment") << "meal_images//a.jpg";
        QTest::newRow("dot segment") << "./a.jpg";
        QTest::newRow("empty") << "";
    }

    void refusedPaths()
    {
        QFETCH(QString, path);
        QTemporaryDir root;
        const QString data = QDir(root.path()).filePath("data");
        Storage storage(data);
        // The file the refused paths aim at already exists outside the storage folder.
        QFile outside(QDir(data).filePath("escape.txt"));
        QDir().mkpath(data);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("keep");
        outside.close();

        const QString invalid = QStringLiteral("invalid-argument");
        // All four calls must refuse the path; the file checks below show that nothing was written
        // or removed.
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.putData(path, "x")); }), invalid);
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.getData(path)); }), invalid);
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.getDownloadURL(path)); }), invalid);
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.remove(path)); }), invalid);

        QVERIFY(outside.open(QIODevice::ReadOnly));
        QCOMPARE(outside.readAll(), QByteArray("keep"));
        // No file appears one level higher, at the temporary root, either.
        QVERIFY(!QFile::exists(QDir(root.path()).filePath("escape.txt")));
    }

    void putReadUrlDelete()
    {
        QTemporaryDir root;
        Storage storage(root.path());
        const QString path = QStringLiteral("meal_images/u1/lunch.jpg");
        // Reading before any put fails with object-not-found.
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.getData(path)); }), QStringLiteral("object-not-found"));

        syncWait(storage.putData(path, QByteArray(100, 'a')));
        QCOMPARE(syncWait(storage.getData(path)), QByteArray(100, 'a'));
        // A 99-byte limit on the 100-byte object fails instead of returning a truncated read.
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.getData(path, 99)); }), QStringLiteral("download-size-exceeded"));

        const QUrl url = syncWait(storage.getDownloadURL(path));
        QVERIFY(url.isLocalFile());
        // The URL points into the storage subfolder of the folder given to Storage.
        QVERIFY(url.toLocalFile().startsWith(QDir(root.path()).filePath("storage/")));
        QVERIFY(QFile::exists(url.toLocalFile()));

        // A local file replaces the object whole.
        const QString local = QDir(root.path()).filePath("photo.jpg");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpeg bytes");
        f.close();
        syncWait(storage.putFile(path, local));
        QCOMPARE(syncWait(storage.getData(path)), QByteArray("jpeg bytes"));

        syncWait(storage.remove(path));
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.getDownloadURL(path)); }), QStringLiteral("object-not-found"));
        // After removal, both the URL and a second removal report object-not-found.
        QCOMPARE(codeOf<cloud::StorageError>([&] { syncWait(storage.remove(path)); }), QStringLiteral("object-not-found"));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
