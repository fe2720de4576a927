/*
 * Exercises cloud::Auth against a fresh folder in each test. init fixes the Clock, opens the
 * store, creates one account and signs out; cleanup closes the store, wipes and recreates the
 * folder and releases the clock. Tests run the coroutine API synchronously through syncWait and
 * read failures as short codes through codeOf. Beyond sign-in errors, they cover how state
 * listeners are notified, sessions that survive a reopen, token expiry, the reset mail and its
 * link served by BackendServer, and file permissions. They also cover how open and check judge
 * account files that are empty, deleted, damaged, left with a crash journal or from a newer
 * schema.
 */
#include "backend/BackendServer.h"
#include "backend/PasswordResetPage.h"
#include "cloud/Auth.h"
#include "facility/Clock.h"
#include "http/Http.h"

#include "facility/SyncWait.h"
#include "support/ErrorCode.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <sqlite3.h>

using cloud::Auth;
using cloud::User;

namespace {

// The link of the newest mail in the outbox.
QUrl lastMailedLink(const QString &dataDir)
{
    const QDir outbox(QDir(dataDir).filePath("outbox"));
    // QDir::Time sorts the newest file first, so the first entry is the latest mail.
    const QStringList mails = outbox.entryList(QDir::Files, QDir::Time);
    if (mails.isEmpty())
        return {};
    QFile mail(outbox.filePath(mails.first()));
    if (!mail.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = mail.readAll();
    const qsizetype at = text.indexOf("http://");
    return at < 0 ? QUrl() : QUrl::fromEncoded(text.mid(at, text.indexOf("\r\n", at) - at));
}

const QString kEmail = QStringLiteral("ana@example.com");
// Seven characters, above the length the sign-up rows accept ("123456" is accepted, "12345" is
// weak).
const QString kPassword = QStringLiteral("secret1");

// Returns once every call queued on this thread before it has run: posted
// calls run in the order they were posted.
void runQueuedCalls()
{
    bool ran = false;
    QObject marker;
    // Queued to a marker on this thread, the lambda runs only after every call posted earlier.
    QMetaObject::invokeMethod(&marker, [&] { ran = true; }, Qt::QueuedConnection);
    // The event loop spins until the flag flips, or the test fails at the default timeout.
    QTRY_VERIFY(ran);
}

} // namespace

class TestAuth : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The store under test. It is reset before anything that reads or rewrites its files, so those
    // files are closed first.
    std::unique_ptr<Auth> m_auth;

    std::unique_ptr<Auth> reopen()
    {
        // The old instance is dropped first, so it is closed before the new one opens the same
        // files. On failure the error is logged and null is returned for the caller to check.
        m_auth.reset();
        QString error;
        auto auth = Auth::open(m_dir.path(), &error);
        if (!auth)
            qWarning() << error;
        return auth;
    }

private slots:
    // Cheaper hashing is set once, before any test creates an account.
    void initTestCase() { Auth::setMinimumHashCostForTests(true); }

    void init()
    {
        // A fixed clock turns token issue times and reset-link expiry into exact numbers the tests
        // can compute.
        Clock::setFixed(QDateTime(QDate(2026, 2, 18), QTime(9, 0), Qt::UTC));
        QVERIFY(m_dir.isValid());
        QString error;
        m_auth = Auth::open(m_dir.path(), &error);
        QVERIFY2(m_auth, qPrintable(error));
        // Each test starts with one existing account and nobody signed in.
        syncWait(m_auth->createUserWithEmailAndPassword(kEmail, kPassword));
        syncWait(m_auth->signOut());
    }

    void cleanup()
    {
        m_auth.reset();
        // The store is closed before its folder is wiped. The folder is then recreated empty
        // because QTemporaryDir keeps the same path for the next test.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        Clock::reset();
    }

    void errorCodes_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");

        QTest::newRow("sign-in ok") << "signIn" << kEmail << kPassword << "";
        // Addresses match regardless of case, both at sign-in and at sign-up.
        QTest::newRow("sign-in any case") << "signIn" << "Ana@Example.COM" << kPassword << "";
        QTest::newRow("no account") << "signIn" << "bob@example.com" << kPassword << "user-not-found";
        QTest::newRow("wrong password") << "signIn" << kEmail << "secret2" << "wrong-password";
        // A password too short for sign-up is still judged as wrong at sign-in, not as weak.
        QTest::newRow("one-character password") << "signIn" << kEmail << "x" << "wrong-password";
        QTest::newRow("sign-in bad address") << "signIn" << "ana.example.com" << kPassword << "invalid-email";
        // A leading space is not trimmed; the address is rejected.
        QTest::newRow("sign-in leading space") << "signIn" << " ana@example.com" << kPassword << "invalid-email";
        QTest::newRow("sign-in no password") << "signIn" << kEmail << "" << "missing-password";
        QTest::newRow("sign-up ok") << "signUp" << "bob@example.com" << "123456" << "";
        QTest::newRow("address taken") << "signUp" << kEmail << "another1" << "email-already-in-use";
        QTest::newRow("address taken, other case") << "signUp" << "ANA@example.com" << "another1"
                                                    << "email-already-in-use";
        QTest::newRow("sign-up bad address") << "signUp" << "bob@" << "123456" << "invalid-email";
        // Five characters is one fewer than the accepted "123456".
        QTest::newRow("five characters") << "signUp" << "bob@example.com" << "12345" << "weak-password";
        QTest::newRow("reset ok") << "reset" << kEmail << "" << "";
        QTest::newRow("reset no account") << "reset" << "bob@example.com" << "" << "user-not-found";
        QTest::newRow("reset bad address") << "reset" << "bob" << "" << "invalid-email";
        // Both social providers are refused outright.
        QTest::newRow("google") << "google" << "" << "" << "operation-not-allowed";
        QTest::newRow("apple") << "apple" << "" << "" << "operation-not-allowed";
    }

    void errorCodes()
    {
        QFETCH(QString, op);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, code);

        // codeOf runs the call and yields the code of the caught AuthError; the success rows
        // expect an empty code here.
        const QString got = codeOf<cloud::AuthError>([&] {
            if (op == "signIn")
                syncWait(m_auth->signInWithEmailAndPassword(email, password));
            else if (op == "signUp")
                syncWait(m_auth->createUserWithEmailAndPassword(email, password));
            else if (op == "reset")
                syncWait(m_auth->sendPasswordResetEmail(email));
            else if (op == "google")
                syncWait(m_auth->signInWithGoogle());
            else
                syncWait(m_auth->signInWithApple());
        });
        QCOMPARE(got, code);
        // Only a successful sign-in or sign-up leaves a user. A reset or any failure keeps init's
        // signed-out state.
        const bool signsIn = code.isEmpty() && (op == "signIn" || op == "signUp");
        QCOMPARE(m_auth->currentUser().has_value(), signsIn);
        // The stored address is lower-cased, so the mixed-case sign-in row reports the lower-case
        // form.
        if (signsIn)
            QCOMPARE(m_auth->currentUser()->email, email.toLower());
    }

    void stateStreamGivesCurrentStateToNewListener()
    {
        const User ana = syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));

        QObject context;
        QList<std::optional<User>> heard;
        m_auth->listenAuthState(&context, [&](const std::optional<User> &u) { heard.append(u); });
        QVERIFY(heard.isEmpty()); // delivered from the loop, not inside the call
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(heard.at(0), std::optional<User>(ana));

        syncWait(m_auth->signOut());
        // signOut notifies existing listeners before it completes: the count is already 2, without
        // waiting.
        QCOMPARE(heard.size(), 2);
        QVERIFY(!heard.at(1));

        // A late listener hears "signed out" as its first state.
        QList<std::optional<User>> late;
        m_auth->listenAuthState(&context, [&](const std::optional<User> &u) { late.append(u); });
        QTRY_COMPARE(late.size(), 1);
        QVERIFY(!late.at(0));
    }

    void changeBeforeFirstDeliveryIsHeardOnce()
    {
        syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        QObject context;
        QList<std::optional<User>> heard;
        m_auth->listenAuthState(&context, [&](const std::optional<User> &u) { heard.append(u); });
        // The signed-in state at registration is never delivered; the listener hears only the
        // newest state, once.
        syncWait(m_auth->signOut()); // before the first delivery had its turn
        runQueuedCalls();
        QCOMPARE(heard.size(), 1);
        QVERIFY(!heard.at(0));
    }

    void listenerEndsWithItsContext()
    {
        auto context = std::make_unique<QObject>();
        int calls = 0;
        m_auth->listenAuthState(context.get(), [&](const std::optional<User> &) { ++calls; });
        // Destroying the context detaches the listener, so neither the queued first delivery nor
        // the sign-in reaches it.
        context.reset();
        syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        runQueuedCalls();
        QCOMPARE(calls, 0);
    }

    void sessionSurvivesRestart()
    {
        // The current user is persisted: a reopened store keeps the signed-in user, and after
        // signOut it keeps none.
        const User ana = syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        m_auth = reopen();
        QVERIFY(m_auth);
        QCOMPARE(m_auth->currentUser(), std::optional<User>(ana));

        syncWait(m_auth->signOut());
        m_auth = reopen();
        QVERIFY(m_auth);
        QVERIFY(!m_auth->currentUser());
    }

    void deletedAccountIsGone()
    {
        syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        QSignalSpy changed(m_auth.get(), &Auth::authStateChanged);
        syncWait(m_auth->deleteCurrentUser());
        // Deleting the account counts as exactly one state change.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!m_auth->currentUser());
        QCOMPARE(codeOf<cloud::AuthError>([&] { syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword)); }),
                 QStringLiteral("user-not-found"));
        // With nobody signed in, a second delete fails with no-current-user.
        QCOMPARE(codeOf<cloud::AuthError>([&] { syncWait(m_auth->deleteCurrentUser()); }), QStringLiteral("no-current-user"));
        // The address is free again.
        syncWait(m_auth->createUserWithEmailAndPassword(kEmail, QStringLiteral("other-secret")));
    }

    void passwordsOnlyAsArgon2idAndFilesOwnerOnly()
    {
        m_auth.reset(); // flush and close the file
        QFile db(QDir(m_dir.path()).filePath("auth.sqlite"));
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray bytes = db.readAll();
        // The hash is stored as an Argon2id string, and the plain password appears nowhere in the
        // file bytes.
        QVERIFY(bytes.contains("$argon2id$"));
        QVERIFY(!bytes.contains(kPassword.toUtf8()));

        // Owner-only as made, and again at the next start after they were loosened.
        const auto modeOf = [&](const QString &name) {
            // The user-permission bits are masked out because Qt reports them for the current
            // user, duplicating the owner bits when the test runs as the owner.
            return QFile(QDir(m_dir.path()).filePath(name)).permissions()
                   & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        };
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto loose = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Each file is checked, then loosened to group and other read, so the reopen must tighten
        // it again.
        for (const char *name : {"auth.secret", "auth.sqlite"}) {
            QCOMPARE(modeOf(name), ownerOnly);
            QVERIFY(QFile::setPermissions(QDir(m_dir.path()).filePath(name), loose));
        }
        m_auth = reopen();
        QVERIFY(m_auth);
        for (const char *name : {"auth.secret", "auth.sqlite"})
            QVERIFY2(modeOf(name) == ownerOnly, name);

        // The reset mail holds a working link: only the owner may read it.
        syncWait(m_auth->sendPasswordResetEmail(kEmail));
        // The outbox is a folder, so it also needs owner execute to be entered.
        QCOMPARE(modeOf("outbox"), ownerOnly | QFileDevice::ExeOwner);
        const QStringList mails = QDir(QDir(m_dir.path()).filePath("outbox")).entryList(QDir::Files);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(modeOf("outbox/" + mails.first()), ownerOnly);
    }

    void tokensRefreshOnDemandAndByForce()
    {
        // With no one signed in, no token can be issued.
        QCOMPARE(codeOf<cloud::AuthError>([&] { syncWait(m_auth->getIdToken()); }), QStringLiteral("no-current-user"));
        const User ana = syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        const QByteArray secret = Auth::loadOrCreateSecret(m_dir.path());
        const qint64 t0 = Clock::nowMs() / 1000;

        const QString first = syncWait(m_auth->getIdToken());
        auto claims = Auth::verifyIdToken(first.toUtf8(), secret);
        QVERIFY(claims);
        QCOMPARE(claims->uid, ana.uid);
        QCOMPARE(claims->email, ana.email);
        QCOMPARE(claims->issuedAt, t0);
        // A token lives 3600 s from its issue second; with the clock fixed at t0, both values are
        // exact.
        QCOMPARE(claims->expiresAt, t0 + 3600);

        Clock::advance(50 * 60 * 1000); // 10 minutes left: the cached token still serves
        QCOMPARE(syncWait(m_auth->getIdToken()), first);

        const QString forced = syncWait(m_auth->getIdToken(true));
        QVERIFY(forced != first);
        // A forced refresh is issued at the current time, t0 + 3000 s, even though the cached
        // token still had 600 s left.
        QCOMPARE(Auth::verifyIdToken(forced.toUtf8(), secret)->issuedAt, t0 + 50 * 60);

        Clock::advance(56 * 60 * 1000); // 4 minutes left on `forced`: refreshed on demand
        const QString renewed = syncWait(m_auth->getIdToken());
        // forced expires at t0 + 6600 and the clock is at t0 + 6360. A new token for 240 s left,
        // but none for 600 s left, puts the renewal margin between those two values.
        QVERIFY(renewed != forced);
        QVERIFY(Auth::verifyIdToken(renewed.toUtf8(), secret));

        cloud::TokenCheck why = cloud::TokenCheck::Valid;
        // The first token expired at t0 + 3600 and the clock is now at t0 + 6360, so verification
        // fails and reports Expired.
        QVERIFY(!Auth::verifyIdToken(first.toUtf8(), secret, &why));
        QCOMPARE(why, cloud::TokenCheck::Expired);
    }

    void resetMailIsWrittenToOutbox()
    {
        // The request uses mixed case, but the mail goes to the stored lower-case address.
        syncWait(m_auth->sendPasswordResetEmail(QStringLiteral("ANA@example.com")));
        const QDir outbox(QDir(m_dir.path()).filePath("outbox"));
        const QStringList mails = outbox.entryList(QDir::Files);
        QCOMPARE(mails.size(), 1);
        QFile mail(outbox.filePath(mails.first()));
        QVERIFY(mail.open(QIODevice::ReadOnly));
        // The mail file begins with a To header ending in CRLF.
        QVERIFY(mail.readAll().startsWith("To: ana@example.com\r\n"));
    }

    // Ask, follow the mailed link, set a new password; the old password, the
    // used link and an expired one fail; the other account is untouched.
    void passwordResetThroughTheMailedLink()
    {
        // A second account lets the end of the test show that a reset changes only its target.
        syncWait(m_auth->createUserWithEmailAndPassword("bob@example.com", kPassword));
        BackendServer server(m_auth.get());
        addPasswordResetPage(server);
        // Port 0 lets the system pick a free port, and the mailed link must carry that port.
        QVERIFY(server.listen(0));
        const auto get = [](const QUrl &link) { return syncWait(http::get(link)); };
        const auto post = [&](const QUrl &link, const QString &password) {
            QUrlQuery form;
            // Only the link's code query item is sent back, together with the new password, as a
            // URL-encoded form body.
            form.addQueryItem("code", QUrlQuery(link).queryItemValue("code"));
            form.addQueryItem("password", password);
            http::Options options;
            options.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
            return syncWait(http::postJson(server.baseUrl().resolved(QUrl(passwordResetPath)),
                                           form.toString(QUrl::FullyEncoded).toUtf8(), options));
        };

        syncWait(m_auth->sendPasswordResetEmail(kEmail));
        const QUrl expired = lastMailedLink(m_dir.path());
        QCOMPARE(expired.port(), int(server.port()));
        // Advancing by exactly the code lifetime already counts as expired, so the boundary itself
        // is refused.
        Clock::advance(Auth::ResetCodeLifetimeSecs * 1000);
        QCOMPARE(get(expired).status, 400);
        QVERIFY(get(expired).body.contains("expired"));

        syncWait(m_auth->sendPasswordResetEmail(kEmail));
        const QUrl link = lastMailedLink(m_dir.path());
        // A second request mails a new link, not the expired one again.
        QVERIFY(link != expired);
        const http::Response page = get(link);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("ana@example.com"));
        QVERIFY(page.body.contains("<form method=\"post\""));
        // An English page: the app is named as the English app names itself.
        QVERIFY(page.body.contains("Nelvo") && !page.body.contains("Nalvo"));
        QCOMPARE(post(link, "12345").status, 400); // too short: the link still works
        QCOMPARE(post(link, "new-secret").status, 200);

        QCOMPARE(syncWait(m_auth->signInWithEmailAndPassword(kEmail, "new-secret")).email, kEmail);
        QCOMPARE(codeOf<cloud::AuthError>([&] { syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword)); }), "wrong-password");
        // The used link is refused, so are later posts to the expired link, and neither of them
        // changed the password.
        QCOMPARE(post(link, "third-secret").status, 400);
        QCOMPARE(post(expired, "third-secret").status, 400);
        QCOMPARE(codeOf<cloud::AuthError>([&] { syncWait(m_auth->signInWithEmailAndPassword(kEmail, "third-secret")); }),
                 "wrong-password");
        // The other account still signs in with the original password.
        QCOMPARE(syncWait(m_auth->signInWithEmailAndPassword("bob@example.com", kPassword)).email,
                 QStringLiteral("bob@example.com"));
    }

    // An account file emptied behind the app's back is refused, never started
    // afresh: a new account would get a new id and the old data no owner.
    void emptiedAccountFile_data()
    {
        QTest::addColumn<bool>("heldAccounts");
        QTest::addColumn<bool>("markedBefore"); // false: a file from before markers, opened once since
        QTest::addColumn<bool>("refused");
        // An empty file that never held accounts is accepted and used.
        QTest::newRow("empty file, never held an account") << false << false << false;
        QTest::newRow("emptied after holding accounts") << true << true << true;
        QTest::newRow("from before markers, opened since") << true << false << true;
    }

    void emptiedAccountFile()
    {
        QFETCH(bool, heldAccounts);
        QFETCH(bool, markedBefore);
        QFETCH(bool, refused);
        const QString file = QDir(m_dir.path()).filePath("auth.sqlite");
        const QString marker = file + ".written";
        m_auth.reset();
        if (!heldAccounts) {
            // cleanup wipes the folder, marker included, before a zero-byte account file is
            // created.
            cleanup();
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        } else {
            // init created an account, so the .written marker exists.
            QVERIFY(QFileInfo::exists(marker));
            if (!markedBefore) {
                QVERIFY(QFile::remove(marker));
                // The row expects a refusal below, so this one open of an unmarked file that holds
                // accounts must leave the store able to tell that the file held accounts.
                m_auth = reopen(); // the first start of a version that marks
                QVERIFY(m_auth);
                m_auth.reset();
            }
            // Truncating keeps the file but drops every byte.
            QVERIFY(QFile::resize(file, 0));
        }
        QString error;
        m_auth = Auth::open(m_dir.path(), &error);
        if (refused) {
            QVERIFY(!m_auth);
            QVERIFY2(error.contains("is empty") && error.contains("held accounts"), qPrintable(error));
            QCOMPARE(QFileInfo(file).size(), 0); // left for the user to restore
            return;
        }
        QVERIFY2(m_auth, qPrintable(error));
        // An accepted empty file starts unmarked and gains its marker with the first account
        // written.
        QVERIFY(!QFileInfo::exists(marker));
        syncWait(m_auth->createUserWithEmailAndPassword(kEmail, kPassword));
        QVERIFY(QFileInfo::exists(marker));
    }

    // Refused before anything is written beside it: a file deleted after it
    // held accounts, or a damaged one with a stray journal beside it (which
    // an open for writing would put back and remove).
    void refusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("said");
        QTest::newRow("deleted after holding accounts") << "deleted" << "is missing, but";
        QTest::newRow("damaged, a stray journal beside it") << "journal" << "is damaged: ";
    }
    void refusedFileIsLeftAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        const QString file = QDir(m_dir.path()).filePath("auth.sqlite");
        m_auth.reset();
        if (damage == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(file));
        } else {
            sqlite3 *db = nullptr;
            int root = 0;
            // The accounts table's root page number is read over a read-only connection.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'accounts'", -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(db);
            // root > 1 keeps the overwrite off page 1, which holds the database header, so only
            // the table's page is damaged.
            QVERIFY(root > 1);
            QFile f(file);
            // Page n starts at (n - 1) * 4096, so root 3 lands at byte 8192; this assumes
            // 4096-byte pages.
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(qint64(root - 1) * 4096));
            f.write(QByteArray(4096, '\x5a'));
            f.close();
            // The journal beside the damaged file is what a writing open would consume, so its
            // survival is part of the comparison.
            QFile journal(file + "-journal");
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(512, '\xab'));
        }
        const auto contents = [&] {
            QMap<QString, QByteArray> out;
            // Hidden files are listed too, so a journal or marker written beside the file counts
            // as a change.
            for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                QFile f(QDir(m_dir.path()).filePath(name));
                // An unreadable file is recorded as "?".
                out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
            }
            return out;
        };
        const auto before = contents();
        QString error;
        QVERIFY(!Auth::check(m_dir.path(), &error));
        QVERIFY2(error.contains(said), qPrintable(error));
        QVERIFY(!Auth::open(m_dir.path(), &error));
        QVERIFY2(error.contains(said), qPrintable(error));
        // check and open both refuse with the expected wording, and the folder's files are
        // unchanged byte for byte.
        QVERIFY(contents() == before);
    }

    // A write cut off by a crash: part of it in the file, the journal beside
    // it. The file is judged as the open puts it back, and opens as it was.
    void crashJournalIsPutBack()
    {
        const QString file = QDir(m_dir.path()).filePath("auth.sqlite");
        m_auth.reset();
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A ten-page cache forces the open write transaction to spill pages into the file while
        // its rollback journal holds the old ones; 200 blobs of 2000 bytes ensure the cache
        // overflows.
        QCOMPARE(sqlite3_exec(db,
                              "PRAGMA cache_size=10; BEGIN IMMEDIATE; UPDATE accounts SET display_name = 'half';"
                              "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 200) INSERT INTO filler SELECT randomblob(2000) FROM n;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QFile::remove(file + ".crash");
        QFile::remove(file + ".crash-journal");
        // Copying the file and the journal in the middle of the transaction captures what a crash
        // would leave.
        QVERIFY(QFile::copy(file, file + ".crash") && QFile::copy(file + "-journal", file + ".crash-journal"));
        // Rolling back lets the connection close normally before the copies replace the live
        // files.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(QFile::remove(file) && QFile::rename(file + ".crash", file));
        QVERIFY(QFile::rename(file + ".crash-journal", file + "-journal"));
        QVERIFY(QFileInfo(file + "-journal").size() > 0);

        QString error;
        QVERIFY2(Auth::check(m_dir.path(), &error), qPrintable(error));
        QVERIFY(QFileInfo(file + "-journal").size() > 0); // judged on a copy
        m_auth = Auth::open(m_dir.path(), &error);
        QVERIFY2(m_auth, qPrintable(error));
        // The open rolled the journal back into the file and removed it.
        QVERIFY(!QFileInfo::exists(file + "-journal"));
        syncWait(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
        // The display name written half way is gone, so the account row is as it was before the
        // cut-off write.
        QCOMPARE(m_auth->currentUser()->displayName, QString());
    }

    void newerSchemaIsRefused()
    {
        m_auth.reset();
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(QDir(m_dir.path()).filePath("auth.sqlite")).constData(), &db),
                 SQLITE_OK);
        // A user_version of 2 is refused as newer than the schema the store understands.
        QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        QString error;
        QVERIFY(!Auth::open(m_dir.path(), &error));
        QVERIFY(error.contains("newer"));
    }
};

QTEST_GUILESS_MAIN(TestAuth)
#include "test_auth.moc"
