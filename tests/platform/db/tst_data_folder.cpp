// The data folder as the operating system sees it: who may read and write it,
// one process at a time, links in the storage folder, a database file that was
// emptied or damaged behind the app's back.

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "facility/OwnerOnly.h"
#include "facility/SyncWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace cloud;

namespace {

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QFile::Permissions modeOf(const QString &path)
{
    // Only the Unix bits: Qt adds the user's own flags on top of the owner's.
    return QFileInfo(path).permissions()
        & (kOwnerFolder | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

// The whole mode, sticky bit included.
mode_t unixMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

bool write(Database *db, const QString &path)
{
    try {
        syncWait(db->doc(path).set({{"n", 1}}));
        return true;
    } catch (const Error &) {
        return false;
    }
}

// Every file and folder under `dir`, hidden ones too, with its bytes (a folder's are "/").
QMap<QString, QByteArray> folderContents(const QString &dir)
{
    QMap<QString, QByteArray> contents;
    for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        contents.insert(QDir(dir).relativeFilePath(path),
                        it.fileInfo().isDir() ? QByteArray("/") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?")));
    }
    return contents;
}

// The app started on `dir` until its first frame, as a user starts it.
bool startUntilFirstFrame(QProcess &app, const QString &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(NALVO_RUNNER), {QStringLiteral("--data-dir"), dir, QStringLiteral("--exit-on-first-frame")});
    return app.waitForFinished(60000);
}

// The first page of a table or index of a SQLite file, and the file's page
// size, read without making anything beside the file.
std::pair<int, int> pageOf(const QString &file, const char *name)
{
    QUrl url = QUrl::fromLocalFile(file);
    url.setQuery(QStringLiteral("immutable=1"));
    sqlite3 *raw = nullptr;
    int page = 0, size = 0;
    if (sqlite3_open_v2(url.toEncoded().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) {
            page = sqlite3_column_int(s, 0);
            size = sqlite3_column_int(s, 1);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(raw);
    return {page, size};
}

// Writes `fill` (random bytes, or zeros) over the first page of `name`, as a damaged disk would.
bool damagePage(const QString &file, const char *name, bool random)
{
    const auto [page, size] = pageOf(file, name);
    if (page <= 1 || size <= 0) return false;
    QByteArray bytes(size, '\0');
    if (random) QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * size) && f.write(bytes) == size;
}

// Leaves `file` as a crash in the middle of a write leaves it: part of a
// transaction in the file, and the journal that puts the last commit back.
bool leaveHotJournal(const QString &file)
{
    const QString crash = file + QStringLiteral(".crash");
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_exec(db,
                              "PRAGMA cache_size=10; BEGIN IMMEDIATE; UPDATE accounts SET display_name = 'half';"
                              "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 200) INSERT INTO filler SELECT randomblob(2000) FROM n;",
                              nullptr, nullptr, nullptr)
                     == SQLITE_OK
              && QFileInfo(file + QStringLiteral("-journal")).size() > 0 && QFile::copy(file, crash)
              && QFile::copy(file + QStringLiteral("-journal"), crash + QStringLiteral("-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok && QFile::remove(file) && QFile::rename(crash, file)
           && QFile::rename(crash + QStringLiteral("-journal"), file + QStringLiteral("-journal"));
}

// Child process: takes the data folder's lock, says what happened and, when
// it got it, holds it until its input closes.
int runLocker(const QString &dir)
{
    DataDir::set(dir);
    QString error;
    if (!DataDir::lock(&error)) {
        std::printf("refused: %s\n", qPrintable(error));
        return 0;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {}
    return 0;
}

} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

private:
    static QByteArray lockFrom(QProcess &child, const QString &dir, const QByteArray &tmpdir = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tmpdir.isEmpty()) env.insert(QStringLiteral("TMPDIR"), QString::fromLocal8Bit(tmpdir));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lock"), dir});
        if (!child.waitForReadyRead(10000)) return "no answer";
        return child.readLine().trimmed();
    }

private slots:
    void ownerOnly_data()
    {
        QTest::addColumn<bool>("loosened");
        QTest::newRow("new folder") << false;
        QTest::newRow("loosened since") << true;
    }

    void ownerOnly()
    {
        QFETCH(bool, loosened);
        QTemporaryDir root;
        const QString dir = QDir(root.path()).filePath(QStringLiteral("data"));
        const QString file = QDir(dir).filePath(QStringLiteral("cloud.sqlite"));
        if (loosened) {
            QDir().mkpath(dir);
            std::unique_ptr<Database> db = Database::open(file, nullptr);
            QVERIFY(write(db.get(), QStringLiteral("meals/a")));
            db.reset();
            const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
            QFile::setPermissions(dir, open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            for (const QString &f : QDir(dir).entryList(QDir::Files)) QFile::setPermissions(QDir(dir).filePath(f), open);
        }
        DataDir::set(dir);
        QString error;
        std::unique_ptr<Database> db = Database::open(file, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(write(db.get(), QStringLiteral("meals/b")));
        // A folder that was there is used as it is; what the app makes in it is the owner's.
        QCOMPARE(unixMode(dir), mode_t(loosened ? 0755 : 0700));
        QCOMPARE(modeOf(DataDir::subdir(QStringLiteral("outbox"))), kOwnerFolder);
        const QStringList files = QDir(dir).entryList(QDir::Files);
        QVERIFY(files.contains(QStringLiteral("cloud.sqlite-wal")));
        QVERIFY(files.contains(QStringLiteral("cloud.sqlite.written")));
        for (const QString &f : files) QVERIFY2(modeOf(QDir(dir).filePath(f)) == kOwnerFile, qPrintable(f));
    }

    // The app started on a folder: one it makes is the owner's alone; one that
    // was there keeps its mode (never tightened behind the user's back, never
    // robbed of its sticky bit), and is refused when others can write into it.
    // A folder of another user is refused too, whatever its mode: its owner
    // could read it all, or swap what is in it.
    void folderModes_data()
    {
        QTest::addColumn<int>("mode"); // -1: no folder yet
        QTest::addColumn<bool>("othersFolder");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString writable = QStringLiteral(" can be written by other users");
        QTest::newRow("made by the app") << -1 << false << QString();
        QTest::newRow("the owner's already") << 0700 << false << QString();
        QTest::newRow("others may read") << 0755 << false << QString();
        QTest::newRow("shared like /tmp") << 01777 << false << writable;
        QTest::newRow("group may write") << 0770 << false << writable;
        QTest::newRow("others may write") << 0757 << false << writable;
        QTest::newRow("another user's") << 0755 << true << QStringLiteral(" belongs to another user");
        QTest::newRow("another user's, closed") << 0700 << true << QStringLiteral(" belongs to another user");
    }

    void folderModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, othersFolder);
        QFETCH(QString, refusal);
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data"));
        if (mode >= 0) {
            QVERIFY(QDir().mkpath(dir));
            QCOMPARE(::chmod(QFile::encodeName(dir).constData(), mode_t(mode)), 0);
        }
        if (othersFolder) {
            const uid_t other = ::geteuid() == 65534 ? 65533 : 65534; // nobody, or another
            if (::chown(QFile::encodeName(dir).constData(), other, gid_t(-1)) != 0)
                QSKIP("Only the superuser can give a folder to another user");
        }
        QProcess app;
        QVERIFY(startUntilFirstFrame(app, dir));
        const QByteArray stderrText = app.readAllStandardError();
        QCOMPARE(unixMode(dir), mode_t(mode >= 0 ? mode : 0700));
        if (!refusal.isEmpty()) {
            QVERIFY(app.exitCode() != 0);
            QVERIFY2(stderrText.contains(QFile::encodeName(dir + refusal)), stderrText.constData());
            QVERIFY(QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
            return;
        }
        QVERIFY2(app.exitCode() == 0, stderrText.constData());
        QVERIFY(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("cloud.sqlite"))));
        QVERIFY(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("auth.sqlite"))));
        for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            QVERIFY2((unixMode(path) & 077) == 0, qPrintable(path + QStringLiteral(" is open to others")));
        }
    }

    // The start takes others' access off the files it keeps; a link planted
    // under one of their names is left alone, and so is what it points at.
    void tighteningLeavesLinksAlone_data()
    {
        QTest::addColumn<QString>("planted"); // "file", "folder", or a link to one of them, or to nothing
        QTest::newRow("loosened file") << "file";
        QTest::newRow("loosened folder") << "folder";
        QTest::newRow("link to a file outside") << "link to file";
        QTest::newRow("link to a folder outside") << "link to folder";
        QTest::newRow("link to nothing") << "link to nothing";
    }

    void tighteningLeavesLinksAlone()
    {
        QFETCH(QString, planted);
        QTemporaryDir root;
        const QString outsideFile = root.filePath(QStringLiteral("passwords"));
        const QString outsideFolder = root.filePath(QStringLiteral("shared"));
        QFile f(outsideFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir().mkpath(outsideFolder));
        QCOMPARE(::chmod(QFile::encodeName(outsideFile).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(outsideFolder).constData(), 0755), 0);
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString kept = QDir(data).filePath(QStringLiteral("auth.secret"));

        const bool link = planted.startsWith(QLatin1String("link"));
        if (planted == QLatin1String("file")) {
            QFile::copy(outsideFile, kept);
            QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0644), 0);
        } else if (planted == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(kept));
            QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0755), 0);
        } else {
            const QString target = planted.endsWith(QLatin1String("file"))     ? outsideFile
                                   : planted.endsWith(QLatin1String("folder")) ? outsideFolder
                                                                               : root.filePath(QStringLiteral("gone"));
            QVERIFY(QFile::link(target, kept));
        }

        QVERIFY(OwnerOnly::tighten({kept}));
        QCOMPARE(unixMode(outsideFile), mode_t(0644));
        QCOMPARE(unixMode(outsideFolder), mode_t(0755));
        QVERIFY(QFileInfo(kept).isSymLink() == link);
        if (!link) QCOMPARE(unixMode(kept), mode_t(planted == QLatin1String("file") ? 0600 : 0700));
    }

    void emptiedDatabase_data()
    {
        QTest::addColumn<bool>("heldData");
        QTest::addColumn<bool>("marker"); // kept, or removed as a file from before markers would be
        QTest::addColumn<QString>("error"); // empty: opens
        QTest::newRow("empty file, never written") << false << false << QString();
        QTest::newRow("emptied after data") << true << true << QStringLiteral("shows that it held data");
        QTest::newRow("written before markers existed") << true << false << QString();
    }

    void emptiedDatabase()
    {
        QFETCH(bool, heldData);
        QFETCH(bool, marker);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cloud.sqlite"));
        if (heldData) {
            std::unique_ptr<Database> db = Database::open(file, nullptr);
            QVERIFY(write(db.get(), QStringLiteral("meals/a")));
        }
        if (!marker) QFile::remove(file + QStringLiteral(".written"));
        if (heldData && marker) QVERIFY(QFile::resize(file, 0)); // lost behind the app's back
        else if (!heldData) QVERIFY(QFile(file).open(QIODevice::WriteOnly));

        QString message;
        std::unique_ptr<Database> db = Database::open(file, &message);
        if (!error.isEmpty()) {
            QVERIFY(!db);
            QVERIFY2(message.contains(error), qPrintable(message));
            QCOMPARE(QFileInfo(file).size(), 0); // left for the user to restore
            return;
        }
        QVERIFY2(db, qPrintable(message));
        // Every database that holds data has its marker from then on.
        if (!heldData) QVERIFY(write(db.get(), QStringLiteral("meals/a")));
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".written")));
    }

    // A damaged file is refused at start, with a message that names it, and
    // the start judges every file before it writes any: the whole folder is
    // left as it was, with no log or lock beside a refused database.
    void damagedFilesLeaveTheFolderAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("refusal"); // empty: opens
        const QStringList accountsDamaged{QStringLiteral("The account file"), QStringLiteral("auth.sqlite is damaged: ")};
        QTest::newRow("a page of accounts of random bytes") << "accounts" << accountsDamaged;
        QTest::newRow("the accounts' key index zeroed") << "index" << accountsDamaged;
        QTest::newRow("account file emptied after accounts")
            << "emptied" << QStringList{QStringLiteral("auth.sqlite is empty, but"), QStringLiteral("held accounts")};
        QTest::newRow("damaged database, sound accounts")
            << "docs" << QStringList{QStringLiteral("cloud.sqlite is damaged: "), QStringLiteral("the stored documents")};
        QTest::newRow("account file missing after accounts")
            << "missing accounts" << QStringList{QStringLiteral("auth.sqlite is missing, but"), QStringLiteral("held accounts")};
        QTest::newRow("database missing after data")
            << "missing database" << QStringList{QStringLiteral("cloud.sqlite is missing, but"), QStringLiteral("held data")};
        QTest::newRow("a stray journal beside damaged accounts") << "journal beside damage" << accountsDamaged;
        QTest::newRow("a crash's journal beside sound accounts") << "hot journal" << QStringList();
        QTest::newRow("sound database, damaged token secret")
            << "secret" << QStringList{QStringLiteral("auth.secret is damaged (expected 32 bytes, found 5)")};
        QTest::newRow("sound files") << "" << QStringList();
    }

    void damagedFilesLeaveTheFolderAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, refusal);
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dir));
        const QString cloudFile = QDir(dir).filePath(QStringLiteral("cloud.sqlite"));
        const QString authFile = QDir(dir).filePath(QStringLiteral("auth.sqlite"));
        {
            Auth::setMinimumHashCostForTests(true);
            std::unique_ptr<Database> db = Database::open(cloudFile, nullptr);
            QVERIFY(write(db.get(), QStringLiteral("meals/a")));
            std::unique_ptr<Auth> auth = Auth::open(dir);
            QVERIFY(auth);
            syncWait(auth->createUserWithEmailAndPassword(QStringLiteral("ana@example.com"), QStringLiteral("secret1")));
        }
        if (damage == QLatin1String("accounts")) {
            QVERIFY(damagePage(authFile, "accounts", true));
        } else if (damage == QLatin1String("index")) {
            QVERIFY(damagePage(authFile, "sqlite_autoindex_accounts_1", false));
        } else if (damage == QLatin1String("emptied")) {
            QVERIFY(QFile::resize(authFile, 0));
        } else if (damage == QLatin1String("docs")) {
            QVERIFY(damagePage(cloudFile, "docs", true));
        } else if (damage == QLatin1String("missing accounts")) {
            QVERIFY(QFile::remove(authFile));
        } else if (damage == QLatin1String("missing database")) {
            QVERIFY(QFile::remove(cloudFile));
        } else if (damage == QLatin1String("journal beside damage")) {
            QVERIFY(damagePage(authFile, "accounts", true));
            QFile journal(authFile + QStringLiteral("-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(512, '\xab'));
        } else if (damage == QLatin1String("hot journal")) {
            QVERIFY(leaveHotJournal(authFile));
        } else if (damage == QLatin1String("secret")) {
            QFile secret(QDir(dir).filePath(QStringLiteral("auth.secret")));
            QVERIFY(secret.open(QIODevice::WriteOnly | QIODevice::Truncate));
            secret.write("short");
        }
        const QMap<QString, QByteArray> before = folderContents(dir);

        QProcess app;
        QVERIFY(startUntilFirstFrame(app, dir));
        const QByteArray stderrText = app.readAllStandardError();
        if (refusal.isEmpty()) {
            QVERIFY2(app.exitCode() == 0, stderrText.constData());
            // A crash's last commit is put back: the accounts are as they were.
            QVERIFY(!QFileInfo::exists(authFile + QStringLiteral("-journal")));
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(authFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT email || '|' || display_name || '|' || (SELECT count(*) FROM sqlite_master WHERE "
                                   "name = 'filler') FROM accounts", -1, &st, nullptr);
            const bool row = sqlite3_step(st) == SQLITE_ROW;
            const QByteArray account = row ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) : QByteArray();
            sqlite3_finalize(st);
            sqlite3_close(db);
            QCOMPARE(account, QByteArray("ana@example.com||0"));
            return;
        }
        QCOMPARE(app.exitCode(), 1);
        for (const QString &part : std::as_const(refusal))
            QVERIFY2(stderrText.contains(part.toUtf8()), stderrText.constData());
        const QMap<QString, QByteArray> after = folderContents(dir);
        QVERIFY2(after.keys() == before.keys(), qPrintable(QStringList(after.keys()).join(u' '))); // nothing made beside them (no -wal, no -shm)
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" was changed")));
    }

    void storageWritesDoNotFollowLinks_data()
    {
        QTest::addColumn<QString>("link");   // inside the storage folder
        QTest::addColumn<QString>("path");   // written through it
        QTest::newRow("linked folder") << "meal_images" << "meal_images/a.jpg";
        QTest::newRow("linked folder further in") << "meal_images/u1" << "meal_images/u1/a.jpg";
        QTest::newRow("linked file") << "meal_images/a.jpg" << "meal_images/a.jpg";
    }

    void storageWritesDoNotFollowLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, path);
        QTemporaryDir root;
        const QDir outside(root.filePath(QStringLiteral("outside")));
        QDir().mkpath(outside.path());
        QFile kept(outside.filePath(QStringLiteral("a.jpg")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("keep");
        kept.close();
        const QString data = root.filePath(QStringLiteral("data"));
        const QString linkPath = QDir(data).filePath(QStringLiteral("storage/") + link);
        QDir().mkpath(QFileInfo(linkPath).path());
        QVERIFY(QFile::link(link.endsWith(QLatin1String(".jpg")) ? kept.fileName() : outside.path(), linkPath));

        Storage storage(data);
        const auto refused = [](auto &&task) {
            try {
                syncWait(std::move(task));
                return QString();
            } catch (const StorageError &e) {
                return e.code();
            }
        };
        QCOMPARE(refused(storage.putData(path, "replaced")), QStringLiteral("invalid-argument"));
        QTemporaryDir source;
        QFile from(source.filePath(QStringLiteral("b.jpg")));
        QVERIFY(from.open(QIODevice::WriteOnly));
        from.write("replaced");
        from.close();
        QCOMPARE(refused(storage.putFile(path, from.fileName())), QStringLiteral("invalid-argument"));
        QCOMPARE(refused(storage.remove(path)), QStringLiteral("invalid-argument"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
        QCOMPARE(outside.entryList(QDir::Files), QStringList{"a.jpg"});
    }

    void oneProcessPerDataFolder_data()
    {
        QTest::addColumn<QString>("route"); // how the second process names the folder
        QTest::addColumn<QString>("mode");  // what the second process is: "" for a bare process, or the app's mode
        QTest::newRow("same path") << "same" << "";
        QTest::newRow("through a link") << "link" << "";
        QTest::newRow("another temporary folder") << "tmpdir" << "";
        QTest::newRow("app through a link") << "link" << "app";
        QTest::newRow("screenshot mode in another temporary folder") << "tmpdir" << "screenshot";
    }

    void oneProcessPerDataFolder()
    {
        QFETCH(QString, route);
        QFETCH(QString, mode);
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data"));
        QDir().mkpath(dir);
        QString second = dir;
        QByteArray tmpdir;
        if (route == QLatin1String("link")) {
            second = root.filePath(QStringLiteral("linked"));
            QVERIFY(QFile::link(dir, second));
        } else if (route == QLatin1String("tmpdir")) {
            QDir().mkpath(root.filePath(QStringLiteral("tmp")));
            tmpdir = QFile::encodeName(root.filePath(QStringLiteral("tmp")));
        }

        QProcess first, other, after;
        QCOMPARE(lockFrom(first, dir), QByteArray("locked"));
        if (mode.isEmpty()) {
            const QByteArray answer = lockFrom(other, second, tmpdir);
            QVERIFY2(answer.startsWith("refused: The data folder") && answer.contains("in use")
                         && answer.contains(QByteArray("pid ") + QByteArray::number(first.processId()) + ')'),
                     answer.constData());
            QVERIFY(other.waitForFinished(10000));
        } else {
            // The app itself, in its window or its screenshot mode, does not open the database beside it.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            if (!tmpdir.isEmpty()) env.insert(QStringLiteral("TMPDIR"), QString::fromLocal8Bit(tmpdir));
            other.setProcessEnvironment(env);
            QStringList args{QStringLiteral("--data-dir"), second};
            if (mode == QLatin1String("screenshot")) args << QStringLiteral("--screenshot") << root.filePath(QStringLiteral("shot.png"));
            other.start(QStringLiteral(NALVO_RUNNER), args);
            QVERIFY(other.waitForFinished(30000));
            QCOMPARE(other.exitCode(), 1);
            const QByteArray said = other.readAllStandardError();
            QVERIFY2(said.contains("is in use by another process") && said.contains(QByteArray("pid ") + QByteArray::number(first.processId())),
                     said.constData());
            QVERIFY(!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("cloud.sqlite"))));
        }
        // A process that dies leaves no lock behind.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(lockFrom(after, second, tmpdir), QByteArray("locked"));
        after.closeWriteChannel();
        QVERIFY(after.waitForFinished(10000));
    }

    // A lock file that a process left as it was killed holds nobody, however
    // far it got naming itself: the next process takes the folder over (the
    // app to its first frame), and lets the file go with it.
    void lockLeftBehindIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("app");
        QTest::newRow("empty, then a bare process") << QByteArray() << false;
        QTest::newRow("empty, then the app") << QByteArray() << true;
        QTest::newRow("naming a process that has ended") << QByteArray("2147483646\nnalvo\n\n") << false;
        QTest::newRow("naming this process, which holds no lock")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\ntst_data_folder\n\n" << true;
    }

    void lockLeftBehindIsTakenOver()
    {
        QFETCH(QByteArray, left);
        QFETCH(bool, app);
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dir));
        QFile lock(QDir(dir).filePath(QStringLiteral(".lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(left);
        lock.close();
        QProcess child;
        if (app) {
            QVERIFY(startUntilFirstFrame(child, dir));
            QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        } else {
            QCOMPARE(lockFrom(child, dir), QByteArray("locked"));
            child.closeWriteChannel();
            QVERIFY(child.waitForFinished(10000));
        }
        QVERIFY(!QFileInfo::exists(lock.fileName()));
    }

    // A process killed on a full disk leaves its lock file; the kernel let go
    // of its lock with it, so the next start takes the folder over, full disk
    // or not, instead of naming the dead process as the folder's user. The
    // disk is a small file system of a mount namespace of its own.
    void lockLeftOnAFullDisk_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("disk full") << true;
        QTest::newRow("space left") << false;
    }

    void lockLeftOnAFullDisk()
    {
        QFETCH(bool, full);
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-Urm"), QStringLiteral("true")}) != 0)
            QSKIP("no user namespace here to mount a small file system in");
        QTemporaryDir root;
        const QString disk = root.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        // $1 the mount point, $2 this program, $3 "full" or not.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 3\n"
            "mkdir \"$1/data\"\n"
            "mkfifo \"$1/hold\"\n"
            "\"$2\" --lock \"$1/data\" < \"$1/hold\" > \"$1/first\" & holder=$!\n"
            "exec 3> \"$1/hold\"\n"
            "i=0; while [ ! -s \"$1/first\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done\n"
            "kill -9 $holder; wait $holder; exec 3>&-\n"
            "[ \"$3\" = full ] && dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null\n"
            "exec \"$2\" --lock \"$1/data\" < /dev/null\n");
        QProcess child;
        child.start(QStringLiteral("unshare"), {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                               QStringLiteral("sh"), disk, QCoreApplication::applicationFilePath(),
                                               full ? QStringLiteral("full") : QString()});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray answer = child.readAllStandardOutput().trimmed();
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        QCOMPARE(answer, QByteArray("locked")); // taken over
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--lock") == 0) return runLocker(QString::fromLocal8Bit(argv[2]));
    DataFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data_folder.moc"
