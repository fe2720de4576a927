/*
 * Runs the account and profile paths against a local cloud that init opens before each test and
 * cleanup closes after it, with the clock fixed at one start instant in one zone. Each test builds
 * controllers through the Registry and AppRuntime, drives their coroutine operations to completion
 * with QCoro::waitFor, and then checks the results in three places: the stored documents, the app
 * gate's state, and the toast and Navigator stacks. Faults are injected either by failing the
 * database's next commit or by overwriting a stored row through a separate SQLite connection.
 * Waits use QTRY_* wherever a result arrives through the event loop rather than from the awaited
 * task.
 */
#include "AppRuntime.h"
#include "controllers/ActivityLogController.h"
#include "controllers/FriendsController.h"
#include "controllers/WeightLogController.h"
#include "utils/ProfileTargets.h"
#include "support/LocalCloudFixture.h"
#include "NelvoAppState.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/AuthController.h"
#include "controllers/UserController.h"
#include "device/CrashReporter.h"
#include "device/PushService.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/auth/MainAuthPageState.h"
#include "services/ProfileDocument.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using cloud::Timestamp;

namespace {
// The account address every sign-up and sign-in path is asked to use unless a test passes another
// one.
const QString kEmail = QStringLiteral("sara@example.com");
// Every account the tests create shares this password; the wrong-password row in the failures test
// uses a different one.
const QString kPassword = QStringLiteral("secret12");
} // namespace

// Accounts and the profile against the local cloud: the sign-in roads, the
// profile's creation and live state, and the entry gate that follows them.
class AccountsTest : public QObject {
    Q_OBJECT
    LocalCloudFixture m_cloud;
    // These are references to the fixture's own pointers, not copies of them, so they always reach
    // the database and auth that openCloud has just set up for the current test.
    std::unique_ptr<cloud::Database> &m_db = m_cloud.db;
    std::unique_ptr<cloud::Auth> &m_auth = m_cloud.auth;
    // Every stamp the tests compare is derived from this instant, because init fixes the clock to
    // it and Clock::advance only moves forward from it.
    const QDateTime m_start{QDate(2026, 3, 1), QTime(9, 0), QTimeZone("Asia/Riyadh")};

    // Registered, with the sign-in state it hears first already delivered.
    AuthController *authController()
    {
        // userController() runs as the constructor argument, so the user controllers are
        // registered before the auth controller is built on top of them.
        auto *auth = Registry::put(new AuthController(userController()));
        // A single pass of the event loop delivers anything queued so far and then returns; it
        // does not wait for later work.
        QCoreApplication::processEvents();
        return auth;
    }
    // Tests also call this after authController() has run, and they use its result as the same
    // controller the other lookups see.
    UserController *userController() { return AppRuntime::registerUserControllers().user; }
    // These three are found by type in the Registry, so they only exist once
    // registerUserControllers has run, which every test using them does first through
    // userController().
    static WeightLogController *weightLog() { return Registry::find<WeightLogController>(); }
    static ActivityLogController *activityLog() { return Registry::find<ActivityLogController>(); }
    static FriendsController *friendsLog() { return Registry::find<FriendsController>(); }

    // QCoro::waitFor never returns from a task that throws: catch inside.
    template <class T> static QCoro::Task<QString> failureOf(QCoro::Task<T> task)
    {
        try {
            // Any exception thrown while awaiting the task stops here, so the caller's waitFor
            // always returns.
            co_await task;
        } catch (const std::exception &e) {
            // The message of the exception becomes the result, which callers then search with
            // contains or test against isEmpty.
            co_return QString::fromUtf8(e.what());
        }
        // An empty string means the task completed without throwing.
        co_return QString();
    }

    // Reads the document synchronously from the test database handle, not through any controller,
    // so it shows what was actually written.
    QVariantMap doc(const QString &path) { return QCoro::waitFor(m_db->doc(path).get()).data(); }
    // Use this where the absence of a document matters, instead of inspecting what doc() returns
    // for a missing path.
    bool exists(const QString &path) { return QCoro::waitFor(m_db->doc(path).get()).exists(); }

    // The toast on screen: title, message and colours.
    QVariantMap currentToast()
    {
        // An invalid id means no toast is showing; the empty map returned here is what the
        // recalculation test checks with isEmpty.
        if (!shownToast(AppToast::IdRole).isValid()) return {};
        return {{"title", shownToast(AppToast::TitleRole)},
                {"message", shownToast(AppToast::MessageRole)},
                {"background", shownToast(AppToast::BackgroundRole)},
                {"text", shownToast(AppToast::TextColorRole)}};
    }

    // The account is left signed in, which is why tests that need a signed-out start call signOut
    // right after this.
    QString createAccount(const QString &email = kEmail)
    {
        const auto user = QCoro::waitFor(m_auth->createUserWithEmailAndPassword(email, kPassword));
        return user.uid;
    }

    // Replaces a stored document's bytes with ones no reader accepts, as a damaged disk would.
    static void damage(const QString &collection, const QString &id)
    {
        // A second connection, opened by path, to the same cloud.sqlite file the fixture's
        // database uses.
        sqlite3 *raw = nullptr;
        QVERIFY(sqlite3_open(DataDir::file("cloud.sqlite").toUtf8().constData(), &raw) == SQLITE_OK);
        // Waits up to 5000 ms for the other connection's locks before the UPDATE gives up with a
        // busy error.
        sqlite3_busy_timeout(raw, 5000); // the open database may be writing aside
        sqlite3_stmt *s = nullptr;
        // Only the one row that matches both the collection and the document name is overwritten.
        sqlite3_prepare_v2(raw, "UPDATE docs SET data=x'8301020304' WHERE coll=?1 AND name=?2", -1, &s, nullptr);
        const QByteArray c = collection.toUtf8(), i = id.toUtf8();
        // SQLITE_TRANSIENT makes SQLite keep its own copy of each bound string.
        sqlite3_bind_text(s, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, i.constData(), int(i.size()), SQLITE_TRANSIENT);
        // The change counts only if exactly one row changed, so a wrong collection or id fails the
        // test instead of leaving the document readable.
        const bool changed = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(raw) == 1;
        // The statement and the connection are released before the check, so they close even when
        // it fails.
        sqlite3_finalize(s);
        sqlite3_close(raw);
        QVERIFY(changed);
    }

    int dialogs()
    {
        Navigator *nav = Navigator::instance();
        int n = 0;
        // Only rows whose kind is Dialog are counted; sheets and the loading overlay are not, so 0
        // means that no dialog opened, even if a sheet is still showing.
        for (int row = 0; row < nav->rowCount(); ++row)
            if (nav->data(nav->index(row), Navigator::KindRole).toInt() == Navigator::Dialog) ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, so the many createAccount calls do not each pay a full
        // hashing cost.
        cloud::Auth::setMinimumHashCostForTests(true);
        AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        // Set again before every test, because the unreadable-profile rows switch to Arabic and
        // later tests compare English text.
        AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US")));
        // The zone is set before the fixed instant, so that day strings and ages are reckoned in
        // it.
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(m_start);
        // Each test starts on a freshly opened cloud, and cleanup closes it again afterwards.
        m_cloud.openCloud();
        // Every test reads toasts through currentToast, so AppToast is put into its overlay state
        // before each one.
        AppToast::instance()->setHasOverlay(true);
    }

    void cleanup() { m_cloud.closeCloud(); }

    // ------------------------------------------------------------ end to end

    void signUpOnboardSignOutAndBackIn()
    {
        AuthController *auth = authController();
        UserController *user = userController();
        // The gate watches only the user controller and moves as its sign-in and profile state
        // changes.
        NelvoAppState gate({user});
        QTRY_COMPARE(gate.gate(), NelvoAppState::SignedOut);

        // Sign-up creates the account, signs it in and writes the profile, all before the awaited
        // task returns.
        QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QVERIFY(m_auth->currentUser());
        const QString uid = m_auth->currentUser()->uid;
        QTRY_COMPARE(gate.gate(), NelvoAppState::Onboarding);
        QVERIFY(!auth->isLoading());
        QCOMPARE(Navigator::instance()->depth(), 0); // overlay closed, nothing above the gate

        // The profile with its defaults, written whole.
        const QVariantMap p = doc("users/" + uid);
        // The count is of every field written at creation, so a field added to or dropped from the
        // default profile changes it.
        QCOMPARE(p.size(), 32);
        QCOMPARE(p.value("name").toString(), QString("Sara"));
        QCOMPARE(p.value("email").toString(), QString("REDACTED"));
        QCOMPARE(p.value("authProvider").toString(), QString("email"));
        QCOMPARE(p.value("createdAt").value<Timestamp>(), Timestamp::fromDateTime(m_start));
        QCOMPARE(p.value("last_active").value<Timestamp>(), Timestamp::fromDateTime(m_start));
        QCOMPARE(p.value("isOnboarded"), QVariant(false));
        // The targets are stored as whole numbers, not doubles, which the later checks of their
        // values do not show on their own.
        for (const char *f : {"dailyCalories", "dailyProtein", "dailyCarbs", "dailyFat", "dailyStepsGoal", "dailyWaterGoal"})
            QCOMPARE(p.value(f).typeId(), QMetaType::LongLong);
        QCOMPARE(p.value("dailyCalories").toLongLong(), 2000);
        QCOMPARE(p.value("dailyProtein").toLongLong(), 150);
        QCOMPARE(p.value("dailyCarbs").toLongLong(), 200);
        QCOMPARE(p.value("dailyFat").toLongLong(), 65);
        QCOMPARE(p.value("dailyStepsGoal").toLongLong(), 10000);
        QCOMPARE(p.value("dailyWaterGoal").toLongLong(), 2500);
        // A missing height and coach are stored as explicit nulls, while a missing plan is stored
        // as an empty string.
        QCOMPARE(p.value("height").metaType().id(), int(QMetaType::Nullptr));
        QCOMPARE(p.value("coachId").metaType().id(), int(QMetaType::Nullptr));
        QCOMPARE(p.value("currentPlanId").toString(), QString(""));
        QVERIFY(!p.contains("lastLogin")); // the sign-up road stamps no sign-in
        // The device is tied to the new account at once.
        QCOMPARE(PushService::externalId(), uid);

        QTRY_VERIFY(user->hasProfile());
        QCOMPARE(user->userModel()->name, QString("Sara"));
        QCOMPARE(user->userModel()->currentWeightValue(), 0.0);

        // Marking onboarding as done is what moves the gate from Onboarding to Main.
        QCoro::waitFor(user->updateOnboardingStatus());
        QTRY_COMPARE(gate.gate(), NelvoAppState::Main);
        // No weight was given: no 0 kg first weighing.
        QVERIFY(QCoro::waitFor(m_db->collection("weight_records").get()).size() == 0);

        QCoro::waitFor(auth->signOut());
        QTRY_COMPARE(gate.gate(), NelvoAppState::SignedOut);
        QVERIFY(!user->hasProfile());

        // Advancing by 60 * 1000 ms means the sign-in's lastLogin must equal the start plus 60 s.
        Clock::advance(60 * 1000);
        QCoro::waitFor(auth->handleEmailSignIn(kEmail, kPassword));
        QTRY_COMPARE(gate.gate(), NelvoAppState::Main);
        QCOMPARE(doc("users/" + uid).value("lastLogin").value<Timestamp>(), Timestamp::fromDateTime(m_start.addSecs(60)));
        QVERIFY(auth->errorMessage().isEmpty());
        QCOMPARE(dialogs(), 0);
    }

    // ------------------------------------------------------------ busy flag

    void secondOperationIsDroppedWhileBusy()
    {
        // An existing account, signed out, so the sign-in below succeeds while a sign-up for a new
        // address would be a real operation.
        createAccount();
        QCoro::waitFor(m_auth->signOut());
        AuthController *auth = authController();

        // A second operation asked for while the first runs (a double tap).
        bool dropped = false;
        QSignalSpy opened(Navigator::instance(), &Navigator::routeOpened);
        // The handler runs when loading turns on, that is while the first operation is still in
        // flight, and starts the second one from there.
        connect(auth, &AuthController::isLoadingChanged, this, [&] {
            if (!auth->isLoading()) return;
            auto second = auth->handleEmailSignUp("omar@example.com", kPassword, "Omar");
            // A task that is already ready when it returns did no work: the busy controller
            // dropped it.
            dropped = second.isReady();
        });
        QCoro::waitFor(auth->handleEmailSignIn(kEmail, kPassword));
        QVERIFY(dropped);
        // Only one route opened, the first operation's overlay, because the dropped sign-up never
        // opened its own.
        QCOMPARE(opened.size(), 1); // one loading overlay covered the screen
        QCOMPARE(opened.first().at(1).toString(), QString("qrc:/Nalvo/widgets/LoadingOverlay.qml"));
        QVERIFY(!auth->isLoading());
        QCOMPARE(dialogs(), 0);
        QVERIFY(m_auth->currentUser());
        // Signing in as the second address fails with user-not-found, so the dropped sign-up never
        // created that account.
        QVERIFY(QCoro::waitFor(failureOf(m_auth->signInWithEmailAndPassword("omar@example.com", kPassword)))
                    .contains("user-not-found"));
    }

    // ------------------------------------------------------------ failures

    void failuresEndInToasts_data()
    {
        // The road column picks the case in the switch below, one per operation that can fail.
        QTest::addColumn<int>("road");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << 0 << "Incorrect password";
        QTest::newRow("unknown account") << 1 << "No account found with this email";
        QTest::newRow("address taken") << 2 << "Email is already in use";
        // Only this message carries a detail after a colon; the page's check at the end compares
        // just the text before it.
        QTest::newRow("Google") << 3 << "Google sign-in failed: Google sign-in is not available in the local cloud.";
        QTest::newRow("Apple") << 4 << "Apple sign-in failed";
        QTest::newRow("reset, unknown account") << 5 << "No account found with this email";
    }
    void failuresEndInToasts()
    {
        QFETCH(int, road);
        QFETCH(QString, message);
        createAccount();
        QCoro::waitFor(m_auth->signOut());
        AuthController *auth = authController();
        // Each case fails in its own way, so every row still ends signed out with no dialog and no
        // loading state.
        switch (road) {
        case 0: QCoro::waitFor(auth->handleEmailSignIn(kEmail, "wrong1")); break;
        case 1: QCoro::waitFor(auth->handleEmailSignIn("nobody@example.com", kPassword)); break;
        case 2: QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara")); break;
        case 3: QCoro::waitFor(auth->handleGoogleSignIn()); break;
        case 4: QCoro::waitFor(auth->handleAppleSignIn()); break;
        case 5: QCoro::waitFor(auth->resetPassword("nobody@example.com")); break;
        }
        QVERIFY(!auth->isLoading());
        QCOMPARE(dialogs(), 0);
        QVERIFY(!m_auth->currentUser());
        QVariantMap toast = currentToast();
        QCOMPARE(toast.value("title").toString(), QString("Error"));
        QCOMPARE(toast.value("message").toString(), message);
        // The controller's own toast is the pale red shown here; the welcome page later replaces
        // it with the stronger red.
        QCOMPARE(toast.value("background").value<QColor>(), QColor(0xFF, 0xCD, 0xD2));

        // The welcome page turns the failure into the red toast and clears it.
        MainAuthPageState page;
        // The page takes over the controller's error message and clears it, which is why the wait
        // below is on an empty message.
        page.setAuth(auth);
        QTRY_VERIFY(auth->errorMessage().isEmpty());
        toast = currentToast();
        // With the Google row the message is cut at its first colon, leaving just the part before
        // it; rows without a colon compare the whole text.
        QVERIFY(toast.value("message").toString().startsWith(message.section(':', 0, 0)));
        QCOMPARE(toast.value("background").value<QColor>(), QColor(0xF44336));
        QCOMPARE(toast.value("text").value<QColor>(), QColor(Qt::white));
    }

    // A profile the store cannot read: the toast says so in plain words, the
    // stored path and the code go to the log only.
    void unreadableProfileToastIsPlain_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        QTest::newRow("english") << "en_US" << "Error fetching user data";
        QTest::newRow("arabic") << "ar_SA" << "حدث خطأ أثناء جلب بيانات المستخدم";
    }
    void unreadableProfileToastIsPlain()
    {
        QFETCH(QString, locale);
        QFETCH(QString, message);
        // The locale is set before any controller exists, so the toast's text is produced in it.
        AppTranslations::setCurrentLocale(QLocale(locale));
        const QString uid = createAccount();
        // A valid profile is written first, so that damage finds exactly one row to overwrite.
        m_cloud.writeProfile(uid);
        damage("users", uid);
        // The warning must carry the stored path and the words about reading, while the toast
        // checked below carries neither.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error fetching user data: .*users/" + uid + " cannot be read"));
        AuthController *auth = authController();
        QTRY_VERIFY(currentToast().value("message").isValid());
        QCOMPARE(currentToast().value("message").toString(), message);
        // The controller's error is the same translated text as the toast, not the detailed one
        // the log gets.
        QCOMPARE(auth->errorMessage(), message);
    }

    void resetLinkLeavesTheSheetOpen()
    {
        createAccount();
        QCoro::waitFor(m_auth->signOut());
        AuthController *auth = authController();
        // The sheet is opened before the reset so the test can check that success leaves it on the
        // stack.
        const int sheet = Navigator::instance()->showSheet("qrc:/Nalvo/screens/auth/ForgotPasswordBottomSheet.qml");
        QCoro::waitFor(auth->resetPassword(kEmail));
        QVERIFY(Navigator::instance()->contains(sheet));
        QCOMPARE(dialogs(), 0);
        QCOMPARE(currentToast().value("title").toString(), QString("Reset Link Sent"));
        QCOMPARE(currentToast().value("message").toString(), QString("A password reset link has been sent to your email"));
        // The reset mail lands as exactly one file in the outbox folder under the data folder.
        QCOMPARE(QDir(DataDir::path() + "/outbox").entryList(QDir::Files).size(), 1);
    }

    // A failed profile write after the account was made: signed out with a
    // toast, and the next attempt creates the profile with the typed name.
    void signUpWhoseProfileWriteFails_data()
    {
        QTest::addColumn<bool>("retryBySignUp");
        QTest::addColumn<bool>("madeMeanwhile"); // by the user controller, without the name
        QTest::addColumn<QString>("provider");
        QTest::newRow("sign up again") << true << false << "email";
        QTest::newRow("sign in") << false << false << "email";
        QTest::newRow("sign in, profile made meanwhile") << false << true << "firebase";
    }
    void signUpWhoseProfileWriteFails()
    {
        QFETCH(bool, retryBySignUp);
        QFETCH(bool, madeMeanwhile);
        AuthController *auth = authController();
        // Only the next commit fails, which is the profile write that follows account creation.
        m_db->failNextCommit();
        QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QVERIFY(!m_auth->currentUser());
        QVERIFY(!auth->isLoading());
        QCOMPARE(dialogs(), 0);
        QCOMPARE(auth->errorMessage(), QString("We couldn't set up your account. Please try again"));
        QCOMPARE(currentToast().value("message").toString(), auth->errorMessage());
        // The failed write leaves no partial profile behind: the users collection stays empty.
        QVERIFY(QCoro::waitFor(m_db->collection("users").get()).size() == 0);

        // Here another creator makes the profile without the typed name and with the firebase
        // provider, and then signs out again.
        if (madeMeanwhile) {
            const auto account = QCoro::waitFor(m_auth->signInWithEmailAndPassword(kEmail, kPassword));
            UserModel fallback;
            fallback.userId = account.uid;
            fallback.authProvider = "firebase";
            fallback.createdAt = Clock::now();
            QVERIFY(QCoro::waitFor(ProfileDocument::createProfileIfAbsent(fallback, false)));
            QCoro::waitFor(m_auth->signOut());
        }
        // Retrying by sign-up or by sign-in both must end with the name that was typed at the
        // first attempt.
        if (retryBySignUp) QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        else QCoro::waitFor(auth->handleEmailSignIn(kEmail, kPassword));
        QVERIFY(m_auth->currentUser());
        const QVariantMap p = doc("users/" + m_auth->currentUser()->uid);
        QCOMPARE(p.value("name").toString(), QString("Sara"));
        // The provider stays firebase where the profile made meanwhile is kept and only its name
        // is filled in, and is email where the retry creates the profile itself.
        QTEST(p.value("authProvider").toString(), "provider");
        QCOMPARE(PushService::externalId(), m_auth->currentUser()->uid);
    }

    // The typed name outlives a restart (new controllers and stores on the
    // same data folder) until the profile exists.
    void signUpNameSurvivesARestart_data()
    {
        QTest::addColumn<bool>("signedInAtRestart"); // stopped before the sign-out
        QTest::newRow("signed out, then sign in") << false;
        QTest::newRow("still signed in") << true;
    }
    void signUpNameSurvivesARestart()
    {
        QFETCH(bool, signedInAtRestart);
        m_db->failNextCommit();
        QCoro::waitFor(authController()->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QVERIFY(!m_auth->currentUser());
        // This signs in on the auth service directly, so no controller sees it before the
        // simulated restart.
        if (signedInAtRestart) QCoro::waitFor(m_auth->signInWithEmailAndPassword(kEmail, kPassword));

        // Clearing the registry and the light store stands for a restart: new controllers and
        // stores, with the data folder kept.
        Registry::resetForTests();
        LightStore::resetForTests();
        AuthController *auth = authController();
        userController();
        if (!signedInAtRestart) QCoro::waitFor(auth->handleEmailSignIn(kEmail, kPassword));
        const QString uid = m_auth->currentUser()->uid;
        QTRY_COMPARE(doc("users/" + uid).value("name").toString(), QString("Sara"));
        // The remembered name is dropped from the light store only once the profile exists.
        QTRY_VERIFY(!LightStore::instance()->contains("unfinished_sign_ups"));
    }

    // ------------------------------------------------------------ two creators

    void creationOnlyWhenAbsentKeepsTheTypedName_data()
    {
        // An invalid value means no document is written before creation; otherwise another
        // creator's profile with that name is stored first.
        QTest::addColumn<QVariant>("storedName"); // invalid: no document
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("provider");
        QTest::newRow("absent") << QVariant() << true << "Sara" << "email";
        QTest::newRow("made by the other creator") << QVariant("") << false << "Sara" << "firebase";
        QTest::newRow("name already there") << QVariant("Omar") << false << "Omar" << "firebase";
    }
    void creationOnlyWhenAbsentKeepsTheTypedName()
    {
        QFETCH(QVariant, storedName);
        const QString uid = "u1";
        if (storedName.isValid()) {
            UserModel other;
            other.userId = uid;
            other.name = storedName.toString();
            other.authProvider = "firebase";
            other.createdAt = Clock::now();
            QVariantMap data = other.toFirestore();
            // An extra field from the other writer, checked at the end to still be present after
            // creation.
            data.insert("preferredLanguage", "en_US"); // written meanwhile by someone else
            QCoro::waitFor(m_db->doc("users/" + uid).set(data));
        }
        UserModel mine;
        mine.userId = uid;
        mine.name = "Sara";
        mine.authProvider = "email";
        mine.createdAt = Clock::now();
        // Creation reports whether it wrote the document. With the flag true, a stored empty name
        // takes the typed name while the other writer's provider stays; a stored non-empty name
        // stays as it is.
        QTEST(QCoro::waitFor(ProfileDocument::createProfileIfAbsent(mine, true)), "created");
        const QVariantMap p = doc("users/" + uid);
        QTEST(p.value("name").toString(), "name");
        QTEST(p.value("authProvider").toString(), "provider");
        // The other writer's field survives creation, so the stored document is not replaced
        // whole.
        if (storedName.isValid()) QCOMPARE(p.value("preferredLanguage").toString(), QString("en_US"));
    }

    void bothCreatorsAtOnceKeepTheTypedName()
    {
        AuthController *auth = authController();
        UserController *user = userController();
        // The auth controller's sign-up and the user controller's own creation both act on the
        // same new account.
        QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QTRY_VERIFY(user->hasProfile());
        QTRY_COMPARE(user->userModel()->name, QString("Sara"));
        QCOMPARE(doc("users/" + m_auth->currentUser()->uid).value("name").toString(), QString("Sara"));
    }

    void missingProfileIsCreatedByTheUserController()
    {
        // The user controller exists before the account, so it sees the sign-in and creates the
        // missing profile by itself.
        UserController *user = userController();
        const QString uid = createAccount();
        QTRY_VERIFY(user->hasProfile());
        QVERIFY(user->profileLoaded());
        const QVariantMap p = doc("users/" + uid);
        // A profile made this way has the firebase provider and an empty name, and onboarding not
        // done.
        QCOMPARE(p.value("authProvider").toString(), QString("firebase"));
        QCOMPARE(p.value("name").toString(), QString(""));
        QVERIFY(!user->isOnboarded());
        QCOMPARE(PushService::externalId(), uid);
    }

    void unreadableProfileIsTheGatesErrorState()
    {
        const QString uid = createAccount();
        // dailyCalories is stored as a floating value, and the error messages below name that
        // field.
        QCoro::waitFor(m_db->doc("users/" + uid).set({{"createdAt", QVariant::fromValue(Timestamp::fromDateTime(m_start))},
                                                      {"dailyCalories", 1800.0}}));
        UserController *user = userController();
        NelvoAppState gate({user});
        QTRY_VERIFY(user->profileLoaded());
        QVERIFY(!user->hasProfile());
        QVERIFY(user->profileLoadError().contains("dailyCalories"));
        QTRY_COMPARE(gate.gate(), NelvoAppState::ProfileError);
        QVERIFY(gate.gateError().contains("dailyCalories"));
        // The page says it in plain words; what went wrong goes to the log.
        QFile crashLog(CrashReporter::logPath());
        QVERIFY(crashLog.open(QIODevice::ReadOnly));
        // The crash log gets both the stored path and the field, while the page keeps its own
        // wording plain.
        QVERIFY(crashLog.readAll().contains("Profile load failed: users/" + uid.toUtf8() + ": dailyCalories"));
        // Mended, it loads.
        QCoro::waitFor(m_db->doc("users/" + uid).update({{"dailyCalories", 1800}}));
        QTRY_COMPARE(gate.gate(), NelvoAppState::Onboarding);
        QCOMPARE(user->userModel()->dailyCalories, 1800);
    }

    // ------------------------------------------------------------ profile writes

    void activityStampsAtMostEveryFifteenMinutes()
    {
        const QString uid = createAccount();
        m_cloud.writeProfile(uid);
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        const auto stamp = [&](const char *field) { return doc("users/" + uid).value(field).value<Timestamp>(); };

        // The first touch of a kind writes its own stamp and last_active, both at the start
        // instant.
        user->touchActivity(ActivityType::meal);
        QTRY_COMPARE(stamp("last_meal_logged"), Timestamp::fromDateTime(m_start));
        QCOMPARE(stamp("last_active"), Timestamp::fromDateTime(m_start));

        // After 10 minutes a second meal is skipped, while water, which has no stamp yet, writes
        // at start plus 600 s.
        Clock::advance(10 * 60 * 1000);
        user->touchActivity(ActivityType::meal); // skipped
        user->touchActivity(ActivityType::water); // another kind has its own clock
        QTRY_COMPARE(stamp("last_water_logged"), Timestamp::fromDateTime(m_start.addSecs(600)));
        QCOMPARE(stamp("last_meal_logged"), Timestamp::fromDateTime(m_start));

        // The 5 more minutes bring the meal to exactly 15 minutes (900 s), which is enough, so the
        // bound counts as reached.
        Clock::advance(5 * 60 * 1000); // exactly 15 minutes after the first
        user->touchActivity(ActivityType::meal);
        QTRY_COMPARE(stamp("last_meal_logged"), Timestamp::fromDateTime(m_start.addSecs(900)));

        // A failed write lets the very next call try again.
        m_db->failNextCommit();
        user->touchActivity(ActivityType::coachChat);
        QTRY_VERIFY(!user->lastActivityTouch(ActivityType::coachChat));
        user->touchActivity(ActivityType::coachChat);
        QTRY_COMPARE(stamp("last_coach_chat"), Timestamp::fromDateTime(m_start.addSecs(900)));
    }

    void onboardingRecordsTheFirstWeighing()
    {
        const QString uid = createAccount();
        // A weight stored in the profile is the one onboarding turns into the first weight record.
        m_cloud.writeProfile(uid, {{"currentWeight", 72.5}});
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        QCoro::waitFor(user->updateOnboardingStatus());
        QVERIFY(!user->isLoading());
        QVERIFY(user->errorMessage().isEmpty());
        QTRY_VERIFY(user->isOnboarded());
        QTRY_COMPARE(weightLog()->weightRecords().size(), 1);
        const WeightRecordModel w = weightLog()->weightRecords().first();
        QCOMPARE(w.weight, 72.5);
        QCOMPARE(w.source, QString("onboarding"));
        // The record's date is the fixed start day, written in the form the day strings take.
        QCOMPARE(w.date, QString("2026-03-01"));
        QCOMPARE(w.userId, uid);
    }

    void recalculationNeedsTheBodyData_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<bool>("stored");
        // 30 * 365 + 10 days before the start makes the birth date clearly more than 30 years
        // back.
        const QVariant birth = QVariant::fromValue(Timestamp::fromDateTime(m_start.addDays(-(30 * 365 + 10))));
        // Complete body data; each row below breaks exactly one field of it, so one missing or
        // out-of-range value is enough to refuse.
        const QVariantMap complete{{"gender", "male"}, {"birthDate", birth}, {"height", 180.0}, {"currentWeight", 80.0},
                                   {"targetWeight", 75.0}, {"activityLevel", "3-5"}, {"weightChangePerWeek", -0.5}};
        QTest::newRow("complete") << complete << true;
        QVariantMap noHeight = complete;
        noHeight.insert("height", cloud::nullValue());
        QTest::newRow("no height") << noHeight << false;
        QVariantMap zeroWeight = complete;
        zeroWeight.insert("currentWeight", 0);
        QTest::newRow("weight 0") << zeroWeight << false;
        QVariantMap noBirth = complete;
        noBirth.remove("birthDate");
        QTest::newRow("no birth date") << noBirth << false;
        QVariantMap noGender = complete;
        noGender.remove("gender");
        QTest::newRow("no gender") << noGender << false;
        QVariantMap heavy = complete;
        heavy.insert("currentWeight", 1e9);
        QTest::newRow("weight 1e9") << heavy << false;
        QVariantMap tall = complete;
        tall.insert("height", 1800.0);
        QTest::newRow("height 1800") << tall << false;
    }
    void recalculationNeedsTheBodyData()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(bool, stored);
        const QString uid = createAccount();
        m_cloud.writeProfile(uid, fields);
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        // The result says whether new targets were stored; a refusal writes nothing at all.
        QCOMPARE(QCoro::waitFor(user->recalculateAndUpdateCalories()), stored);
        const QVariantMap p = doc("users/" + uid);
        if (!stored) {
            // A refused recalculation leaves the default 2000 and writes no tdee.
            QCOMPARE(p.value("dailyCalories").toLongLong(), 2000);
            QVERIFY(!p.contains("tdee"));
            // The user tapped "Yes": they are told why nothing changed.
            QCOMPARE(currentToast().value("title").toString(), QString("Error"));
            QVERIFY(currentToast().value("message").toString().startsWith("We couldn't update your targets"));
            return;
        }
        QVERIFY(currentToast().isEmpty());
        // The expected values for the complete row; the macros are checked together with the
        // calories they follow.
        QCOMPARE(p.value("dailyCalories"), QVariant(qint64(2200)));
        QCOMPARE(p.value("dailyProtein"), QVariant(qint64(193)));
        QCOMPARE(p.value("dailyCarbs"), QVariant(qint64(193)));
        QCOMPARE(p.value("dailyFat"), QVariant(qint64(73)));
        QCOMPARE(p.value("tdee"), QVariant(qint64(2759)));
    }

    void deletingAnActivityPutsItBackWhenTheWriteFails()
    {
        const QString uid = createAccount();
        m_cloud.writeProfile(uid);
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        ActivityModel run;
        run.userId = uid;
        run.date = "2026-03-01";
        run.timestamp = Clock::now();
        run.name = "Run";
        run.activityType = "running";
        run.caloriesBurned = 300;
        run.healthKitId = "hk-1";
        QCoro::waitFor(activityLog()->addFitnessActivity(run));
        // The same HealthKit id replaces the earlier activity, so Run counts once and Walk is
        // added beside it, giving 300 + 300 = 600 burned.
        QCoro::waitFor(activityLog()->addFitnessActivity(run)); // the same HealthKit id replaces it
        run.healthKitId.reset();
        run.name = "Walk";
        QCoro::waitFor(activityLog()->addFitnessActivity(run));
        QTRY_COMPARE(activityLog()->fitnessActivities().size(), 2);
        QCOMPARE(activityLog()->getTotalCaloriesBurnedForDate("2026-03-01"), 600);

        m_db->failNextCommit();
        // The delete throws when its commit fails, and the activity it removed from the list is
        // put back.
        QVERIFY(!QCoro::waitFor(failureOf(activityLog()->deleteFitnessActivity("hk-1"))).isEmpty());
        QCOMPARE(activityLog()->fitnessActivities().size(), 2);
        QCOMPARE(activityLog()->getActivitiesForDate("2026-03-01").size(), 2);

        QCoro::waitFor(activityLog()->deleteFitnessActivity("hk-1"));
        QCOMPARE(activityLog()->fitnessActivities().size(), 1);
        QCOMPARE(activityLog()->fitnessActivities().first().name, QString("Walk"));
        // The stored document is named by the HealthKit id, which is how the delete finds it.
        QVERIFY(!exists("fitness_activities/hk-1"));
    }

    void savingARecipeNeverMakesAPartialProfile()
    {
        createAccount();
        // Creating the account leaves it signed in, so the controller built next tries to create
        // the profile and this failed commit stops it.
        m_db->failNextCommit(); // the user controller's own creation fails: no profile
        UserController *user = userController();
        QTRY_VERIFY(user->profileLoaded());
        QVERIFY(!user->hasProfile());
        const QString uid = m_auth->currentUser()->uid;
        // Without a loaded profile, saving a recipe is refused and nothing is written under the
        // user's path.
        QVERIFY(!QCoro::waitFor(user->saveRecipe("r1")));
        QVERIFY(!exists("users/" + uid));

        // Retrying the load creates the profile this time, since only one commit was set to fail.
        user->retryProfileLoad();
        QTRY_VERIFY(user->hasProfile());
        QVERIFY(QCoro::waitFor(user->saveRecipe("r1")));
        QTRY_VERIFY(user->isRecipeSaved("r1"));
        QCoro::waitFor(user->toggleRecipeSaved("r1"));
        QTRY_VERIFY(!user->isRecipeSaved("r1"));
    }

    void burnedCaloriesJoinTheMacrosWhenAsked()
    {
        const QString uid = createAccount();
        m_cloud.writeProfile(uid);
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        ActivityModel a;
        a.userId = uid;
        a.date = "2026-03-01";
        a.timestamp = Clock::now();
        a.caloriesBurned = 397;
        QCoro::waitFor(activityLog()->addFitnessActivity(a));
        QTRY_COMPARE(activityLog()->fitnessActivities().size(), 1);

        const auto macrosOf = [&](const QString &day) {
            // Burned calories are counted only while the preference is on, and only for the day
            // that is asked about.
            const int burned = activityLog()->includeBurnedCalories() ? activityLog()->getTotalCaloriesBurnedForDate(day) : 0;
            const nutrition::Macros m = nutrition::profileMacros(user->userModel(), burned);
            return QList<int>({m.protein, m.carbs, m.fat});
        };
        QCOMPARE(macrosOf("2026-03-01"), QList<int>({150, 200, 65}));
        QCoro::waitFor(activityLog()->toggleBurnedCalories(true));
        // With 397 burned, each of the three targets rises by about a fifth; the next day has no
        // activity and keeps the defaults.
        QCOMPARE(macrosOf("2026-03-01"), QList<int>({180, 240, 78}));
        QCOMPARE(macrosOf("2026-03-02"), QList<int>({150, 200, 65}));

        // A device preference: it survives a restart and a sign-out.
        QCoro::waitFor(m_auth->signOut());
        // Only the registry and the preferences store are reset, the restart this test stands for,
        // and the preference is still set afterwards.
        Registry::resetForTests();
        PreferencesStore::resetForTests();
        QVERIFY(AppRuntime::registerUserControllers().activities->includeBurnedCalories());
    }

    void anotherAccountSeesNothingOfTheFirst()
    {
        const QString first = createAccount();
        m_cloud.writeProfile(first);
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        WeightRecordModel w;
        w.userId = first;
        w.date = "2026-03-01";
        w.timestamp = Clock::now();
        w.weight = 70;
        QCoro::waitFor(weightLog()->addWeightRecord(w));
        QTRY_COMPARE(weightLog()->weightRecords().size(), 1);
        QCOMPARE(weightLog()->getWeightForDate("2026-03-01").weight, 70.0);
        // A day with no record gives a default record: weight 0, manual source and an empty id.
        const WeightRecordModel none = weightLog()->getWeightForDate("2026-02-28");
        QCOMPARE(none.weight, 0.0);
        QCOMPARE(none.source, QString("manual"));
        QVERIFY(none.id.isEmpty());

        QCoro::waitFor(m_auth->signOut());
        QTRY_VERIFY(!user->hasProfile());
        // Signing out clears the first account's records from the controller.
        QVERIFY(weightLog()->weightRecords().isEmpty());
        const QString second = createAccount("omar@example.com");
        m_cloud.writeProfile(second);
        // The wait lasts until the controller's model belongs to the second account, so that the
        // checks below concern it.
        QTRY_COMPARE(user->userModel() ? user->userModel()->userId : QString(), second);
        QVERIFY(weightLog()->weightRecords().isEmpty());
        QVERIFY(!weightLog()->getLatestWeightRecord());
    }

    void ageCountsCalendarYears()
    {
        // The clock is moved to the first morning of a year, and the birth date is noon of the day
        // before.
        Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(10, 0), QTimeZone("Asia/Riyadh")));
        const QString uid = createAccount();
        m_cloud.writeProfile(uid, {{"birthDate", QVariant::fromValue(Timestamp::fromDateTime(
                                             QDateTime(QDate(2025, 12, 31), QTime(12, 0), QTimeZone("Asia/Riyadh"))))}});
        UserController *user = userController();
        QTRY_VERIFY(user->hasProfile());
        // Less than a day has passed, yet the birth year is the previous calendar year, so the age
        // is 1.
        QCOMPARE(user->getAge(), 1);
    }

    void pendingRequestsAreCounted()
    {
        const QString uid = createAccount();
        // Of the two friends in the map, only f1 is flagged true.
        m_cloud.writeProfile(uid, {{"friends", QVariantMap{{"f1", true}, {"f2", false}}}});
        const QVariant t = QVariant::fromValue(Timestamp::fromDateTime(m_start));
        const auto request = [&](const QString &from, const QString &to, const QString &status) {
            return QVariantMap{{"from_username", "a"}, {"to_username", "b"}, {"from_user_id", from},
                               {"to_user_id", to}, {"status", status}, {"created_at", t}, {"updated_at", t}};
        };
        // Of the three requests, one is incoming and pending, one is incoming but accepted, and
        // one is outgoing and pending; only the two pending ones count, one on each side.
        QCoro::waitFor(m_db->collection("friendRequests").add(request("x", uid, "pending")));
        QCoro::waitFor(m_db->collection("friendRequests").add(request("y", uid, "accepted")));
        QCoro::waitFor(m_db->collection("friendRequests").add(request(uid, "z", "pending")));
        // Both friends have profiles, so only the flag decides which ones are read.
        m_cloud.writeProfile("f1");
        m_cloud.writeProfile("f2");
        UserController *user = userController();
        QTRY_COMPARE(friendsLog()->pendingIncomingRequestsCount(), 1);
        QCOMPARE(friendsLog()->pendingOutgoingRequestsCount(), 1);
        // Only friends flagged true are read.
        QTRY_COMPARE(friendsLog()->friendsData().keys(), QStringList({"f1"}));
    }
};

// The test class lives in this .cpp file, so its moc output is included here for the Q_OBJECT and
// slot code to link.
QTEST_MAIN(AccountsTest)
#include "test_accounts.moc"
