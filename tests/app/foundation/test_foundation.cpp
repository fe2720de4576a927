/*
 * Exercises the app's foundation against a local cloud that is opened before each test and closed
 * after it. It covers theme and language choices and how they persist, remote settings flags
 * followed live, the toast model's replacement and colour rules, the gate that picks the top-level
 * screen, widget link handling, and screen-view analytics. Controllers are created through
 * Registry::put, and restart() resets the registry and device stores, so a fresh controller only
 * knows what was stored. Cloud writes are awaited with syncWait, and effects that arrive later
 * through listeners are polled with QTRY macros.
 */
#include "support/LocalCloudFixture.h"
#include "support/Registered.h"
#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "facility/Navigator.h"
#include "coordinators/MealInputHandler.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "device/Analytics.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/PendingWork.h"
#include "facility/Registry.h"
#include "store/KeyValueStore.h"
#include "services/AppToast.h"

#include "facility/SyncWait.h"
#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using cloud::Timestamp;

class FoundationTest : public QObject {
    Q_OBJECT
    LocalCloudFixture m_cloud;
    // These are references to the fixture's owning pointers, so they always point at whatever
    // database and auth the current openCloud installed.
    std::unique_ptr<cloud::Database> &m_db = m_cloud.db;
    std::unique_ptr<cloud::Auth> &m_auth = m_cloud.auth;

    // Restart of the process as far as the device stores are concerned.
    void restart()
    {
        // After these resets, the next Registry::put builds a new controller that can learn
        // earlier choices only from what was stored.
        Registry::resetForTests();
        LightStore::resetForTests();
        PreferencesStore::resetForTests();
    }

private slots:
    void init() { m_cloud.openCloud(); }
    void cleanup() { m_cloud.closeCloud(); }

    void firstStartIsArabicAndLight()
    {
        // With nothing stored, the controllers start in light mode and in the right-to-left ar_SA
        // locale.
        auto *theme = Registry::put(new ThemeController);
        auto *lang = Registry::put(new LanguageController);
        QVERIFY(!theme->isDarkMode());
        QVERIFY(lang->isRTL());
        QCOMPARE(lang->localeName(), QString("ar_SA"));
    }

    void choicesSurviveARestart()
    {
        Registry::put(new ThemeController)->toggleTheme();
        // changeLanguage returns a task, which is awaited so the new code is written before
        // restart() resets the stores.
        syncWait(Registry::put(new LanguageController)->changeLanguage("en_US"));
        restart();
        // A freshly built theme controller reads dark mode back from the store.
        QVERIFY(Registry::put(new ThemeController)->isDarkMode());
        auto *lang = Registry::put(new LanguageController);
        QVERIFY(!lang->isRTL());
        QCOMPARE(lang->localeName(), QString("en_US"));
    }

    void toggleTwiceReturnsToLight()
    {
        auto *theme = Registry::put(new ThemeController);
        theme->toggleTheme();
        theme->toggleTheme();
        QVERIFY(!theme->isDarkMode());
        // Checks the stored value as well as the flag, so two toggles must leave false written
        // under is_dark_mode.
        QCOMPARE(LightStore::instance()->value("is_dark_mode"), QVariant(false));
    }

    void anyOtherStoredCodeReadsAsArabic()
    {
        // A code the controller does not offer, here fr_FR, reads back as the right-to-left
        // default.
        LightStore::instance()->setValue("language_code", "fr_FR");
        QVERIFY(Registry::put(new LanguageController)->isRTL());
    }

    void profileLanguageWrittenOnlyWhenSignedIn()
    {
        auto *lang = Registry::put(new LanguageController);
        // Signed out: the device changes, no profile is touched.
        syncWait(lang->changeLanguage("en_US"));
        QCOMPARE(LightStore::instance()->value("language_code").toString(), QString("en_US"));
        // While signed out, the users collection must stay empty after the change.
        QCOMPARE(syncWait(m_db->collection("users").get()).size(), 0);

        const auto user = syncWait(m_auth->createUserWithEmailAndPassword("sara@example.com", "secret12"));
        // The profile exists before the language changes, so the new preferredLanguage is written
        // into an existing document.
        syncWait(m_db->doc("users/" + user.uid).set({{"name", "Sara"}}));
        syncWait(lang->changeLanguage("ar_SA"));
        // Polled, because the profile write may land after changeLanguage returns.
        QTRY_COMPARE(syncWait(m_db->doc("users/" + user.uid).get()).data().value("preferredLanguage").toString(),
                     QString("ar_SA"));
    }

    void remoteFlagsFollowedLive()
    {
        auto *settings = Registry::put(new SettingsController);
        // Before any settings/barcode document exists, product search reads as off.
        QVERIFY(!settings->isProductSearchEnabled());
        QSignalSpy spy(settings, &SettingsController::settingsChanged);
        // Flags reach the controller through a live listener, so their effect is polled rather
        // than read straight away.
        syncWait(m_db->doc("settings/barcode").set({{"showSearch", true}, {"isBeta", true}}));
        QTRY_VERIFY(settings->isProductSearchEnabled());
        QVERIFY(settings->isBarcodeInBeta());
        // Only the flags written are set; the watch flag stays at its missing value.
        QVERIFY(!settings->isWatchEnabled());
        // Deleted while running: the last flags seen stay in force.
        syncWait(m_db->doc("settings/barcode").remove()); // heard before the removal returns
        // There is no polling here: the removal has already been heard, so a direct check proves
        // the flags were kept rather than not yet cleared.
        QVERIFY(settings->isProductSearchEnabled());
        // A flag of the wrong type reads as its missing value.
        syncWait(m_db->doc("settings/barcode").set({{"showSearch", "yes"}}));
        // A string where a bool is expected turns the flag off again.
        QTRY_VERIFY(!settings->isProductSearchEnabled());
    }

    void missingFlagsDocumentReadsAsDefaults()
    {
        auto *settings = Registry::put(new SettingsController);
        QVERIFY(!PendingWork::idle()); // the watch waits for its first answer
        // Only after the first answer, which finds no document, are the defaults below settled
        // values rather than values still loading.
        QTRY_VERIFY(PendingWork::idle());
        QVERIFY(!settings->isWatchEnabled());
        QVERIFY(!settings->isRamadanDay("2026-03-01"));
    }

    void ramadanWindow_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("inRamadan");
        // The four rows bracket both ends of the window, so an off-by-one error at either boundary
        // fails one of them.
        QTest::newRow("day before") << "2026-02-17" << false;
        QTest::newRow("first day") << "2026-02-18" << true;
        QTest::newRow("last day") << "2026-03-19" << true;
        QTest::newRow("day after") << "2026-03-20" << false;
    }
    void ramadanWindow()
    {
        QFETCH(QString, day);
        QFETCH(bool, inRamadan);
        // A zone whose clocks change inside the window, so calendar days matter.
        Clock::setZone(QTimeZone("Europe/Berlin"));
        auto *settings = Registry::put(new SettingsController);
        // Both dates are stored as the start of their day in the zone set above, the same zone the
        // controller reads through Clock.
        const QTimeZone zone = Clock::zone();
        syncWait(m_db->doc("settings/barcode").set(
            {{"ramadanStartDate", QVariant::fromValue(Timestamp::fromDateTime(QDate(2026, 2, 18).startOfDay(zone)))},
             {"ramadanLastDate", QVariant::fromValue(Timestamp::fromDateTime(QDate(2026, 3, 19).startOfDay(zone)))}}));
        // Both dates are written in one set, so once the last date is seen the whole document has
        // arrived.
        QTRY_VERIFY(settings->ramadanLastDate().has_value());
        QCOMPARE(settings->isRamadanDay(day), inRamadan);
    }

    void ramadanNeedsBothDates()
    {
        auto *settings = Registry::put(new SettingsController);
        // Only the start date is written, so a day after it must still not count.
        syncWait(m_db->doc("settings/barcode").set(
            {{"ramadanStartDate", QVariant::fromValue(Timestamp::fromDateTime(QDate(2026, 2, 18).startOfDay()))}}));
        QTRY_VERIFY(settings->ramadanStartDate().has_value());
        QVERIFY(!settings->isRamadanDay("2026-02-20"));
    }

    // The preference survives a restart; without settings the names are not in English.
    void exerciseLanguageSurvivesARestart()
    {
        // A null settings pointer is accepted and gives false.
        QVERIFY(!SettingsController::exerciseNamesInEnglish(nullptr));
        auto *settings = Registry::put(new SettingsController);
        syncWait(settings->toggleExerciseLanguage(true));
        QVERIFY(SettingsController::exerciseNamesInEnglish(settings));
        restart();
        // A controller built after restart() reads the stored choice.
        QVERIFY(SettingsController::exerciseNamesInEnglish(Registry::put(new SettingsController)));
    }

    void toastIsReplacedNeverStacked()
    {
        auto *toast = AppToast::instance();
        AppToast::show("early", "before the root view"); // nowhere to draw: nothing shown
        QCOMPARE(toast->entryCount(), 0);
        // From here on, toasts have an overlay and are shown.
        toast->setHasOverlay(true);
        AppToast::show("one", "first");
        const int first = toast->currentId();
        // A second toast replaces the first: it gets a new id, and the old one is marked hiding.
        // Both rows exist until the hide finishes.
        AppToast::error("two", "second");
        QVERIFY(toast->currentId() != first);
        QVERIFY(toast->isHiding(first));
        QCOMPARE(toast->entryCount(), 2);            // the old one slides out
        toast->hide(first);                          // a tap during its hide changes nothing
        // A removal the tap started would fall due within a hide's time (coarse timers: 5 % late).
        QTimer tapWindow;
        tapWindow.setSingleShot(true);
        tapWindow.setTimerType(Qt::PreciseTimer);
        // Runs for one and a half hide durations. The count must settle at 1 within that time, and
        // the check after the timer ends would see a second removal started by the tap.
        tapWindow.start(AppToast::kHideMs * 3 / 2);
        QTRY_COMPARE(toast->entryCount(), 1);        // and it is removed once
        QTRY_VERIFY(!tapWindow.isActive());
        // Checked once more after the window, so a late removal would show up as 0.
        QCOMPARE(toast->entryCount(), 1);
        // Ids go up by one per toast, so the replacement is first + 1.
        QCOMPARE(toast->currentId(), first + 1);
        toast->dismissNow();
        QTRY_COMPARE(toast->entryCount(), 0);
        // With nothing shown, currentId reads 0.
        QCOMPARE(toast->currentId(), 0);
    }

    void damagedEntriesAreToldOnce()
    {
        auto *toast = AppToast::instance();
        toast->setHasOverlay(true);
        // Connects the toast reporting to the database's unreadableDocuments signal, which is then
        // emitted by hand.
        AppRuntime::reportUnreadableDocuments(m_db.get());
        emit m_db->unreadableDocuments({QStringLiteral("meals/a")});
        // Polled, because the report reaches the toast only after the emit returns.
        QTRY_VERIFY(shownToast(AppToast::IdRole).isValid());
        const int first = toast->currentId();
        QVERIFY(shownToast(AppToast::MessageRole).toString().size() > 0);
        emit m_db->unreadableDocuments({QStringLiteral("meals/b")});
        runQueuedCalls(); // a second report would be queued like the first
        // The id is unchanged, so the second batch raised no new toast.
        QCOMPARE(toast->currentId(), first);
        toast->dismissNow();
    }

    void toastColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("background");   // given by the caller; invalid: none
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("hasBackground");
        QTest::addColumn<bool>("themeText");
        QTest::addColumn<QColor>("expectedBackground");
        QTest::addColumn<QColor>("expectedText");    // ignored when themeText
        const QColor none;
        // Each row checks both flags. The colours are compared only where a flag says they are
        // used: background when hasBackground, text colour when themeText is off.
        QTest::newRow("info: frosted, theme text") << "" << none << none << false << true << none << none;
        QTest::newRow("error: standard red") << "error" << none << none << true << false << QColor(0xF44336)
                                             << QColor(Qt::white);
        QTest::newRow("success: standard green") << "success" << none << none << true << false
                                                 << QColor(0x4CAF50) << QColor(Qt::white);
        QTest::newRow("background only: white text") << "" << QColor(0xFFCDD2) << none << true << false
                                                      << QColor(0xFFCDD2) << QColor(Qt::white);
        QTest::newRow("text only: frosted, given text") << "" << none << QColor(Qt::black) << false << false << none
                                                        << QColor(Qt::black);
    }

    void toastColours()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(bool, hasBackground);
        QFETCH(bool, themeText);
        QFETCH(QColor, expectedBackground);
        QFETCH(QColor, expectedText);
        auto *toast = AppToast::instance();
        toast->setHasOverlay(true);
        // A named kind goes through the QML entry point. An empty kind passes the row's colours
        // through Options, where an invalid QColor means no colour was given.
        if (!kind.isEmpty()) {
            toast->showFromQml("t", "m", kind);
        } else {
            AppToast::Options o;
            o.backgroundColor = background;
            o.colorText = text;
            AppToast::show("t", "m", o);
        }
        // Reads the newest toast, which is the last row of the model.
        const QModelIndex row = toast->index(toast->rowCount() - 1);
        QCOMPARE(row.data(AppToast::HasBackgroundRole).toBool(), hasBackground);
        QCOMPARE(row.data(AppToast::ThemeTextRole).toBool(), themeText);
        if (hasBackground) QCOMPARE(row.data(AppToast::BackgroundRole).value<QColor>(), expectedBackground);
        if (!themeText) QCOMPARE(row.data(AppToast::TextColorRole).value<QColor>(), expectedText);
        // Dismissed and waited out, so the shared instance is empty again for the next row.
        toast->dismissNow();
        QTRY_COMPARE(toast->entryCount(), 0);
    }

    void toastHidesItselfAfterItsDuration()
    {
        auto *toast = AppToast::instance();
        toast->setHasOverlay(true);
        AppToast::Options o;
        // A 50 ms duration, with its hide, must empty the model well inside the one-second
        // timeout.
        o.durationMs = 50;
        AppToast::show("", "brief", o);
        QTRY_COMPARE_WITH_TIMEOUT(toast->entryCount(), 0, 1000);
    }

    void gate_data()
    {
        using G = NelvoAppState;
        QTest::addColumn<bool>("authKnown");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<int>("gate");
        // Each row sets one more input than the row before it, and each row yields a different
        // gate value.
        QTest::newRow("waiting") << false << false << false << "" << false << false << int(G::Waiting);
        QTest::newRow("signed out") << true << false << false << "" << false << false << int(G::SignedOut);
        QTest::newRow("first snapshot on its way") << true << true << false << "" << false << false << int(G::ProfileLoading);
        QTest::newRow("load failed") << true << true << true << "unreadable" << false << false << int(G::ProfileError);
        QTest::newRow("no profile") << true << true << true << "" << false << false << int(G::Welcome);
        QTest::newRow("not onboarded") << true << true << true << "" << true << false << int(G::Onboarding);
        QTest::newRow("onboarded") << true << true << true << "" << true << true << int(G::Main);
    }
    void gate()
    {
        QFETCH(bool, authKnown);
        QFETCH(bool, signedIn);
        QFETCH(bool, loaded);
        QFETCH(QString, error);
        QFETCH(bool, hasProfile);
        QFETCH(bool, onboarded);
        QFETCH(int, gate);
        // computeGate is called on the class itself, with no state object or cloud involved.
        QCOMPARE(int(NelvoAppState::computeGate(authKnown, signedIn, loaded, error, hasProfile, onboarded)), gate);
    }

    void widgetLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("tab");       // -1: unchanged
        QTest::addColumn<bool>("mealRoad"); // the meal-type dialog opens
        // The go parameter picks a tab, 2 for plans and 1 for timeline. A method opens the
        // meal-type dialog. Only the app's own scheme and exact lower-case values are taken.
        QTest::newRow("plans") << "nalvo://open?go=plans" << true << 2 << false;
        QTest::newRow("timeline") << "nalvo://open?go=timeline" << true << 1 << false;
        QTest::newRow("capital letter ignored") << "nalvo://open?go=Plans" << false << -1 << false;
        // A non-empty method wins and the tab stays put, but an empty method falls back to go.
        QTest::newRow("method wins over go") << "nalvo://log?method=describe&go=timeline" << true << -1 << true;
        QTest::newRow("empty method counts as absent") << "nalvo://log?method=&go=timeline" << true << 1 << false;
        QTest::newRow("camera: photo road") << "nalvo://log?method=camera" << true << -1 << true;
        QTest::newRow("barcode road") << "nalvo://log?method=barcode" << true << -1 << true;
        QTest::newRow("unknown method ignored") << "nalvo://log?method=selfie" << false << -1 << false;
        QTest::newRow("other scheme ignored") << "https://example.com/log?method=camera" << false << -1 << false;
        QTest::newRow("other scheme, go ignored") << "evil://open?go=plans" << false << -1 << false;
        // A link with neither parameter is not taken, and nothing changes.
        QTest::newRow("plain link only comes to the front") << "nalvo://water" << false << -1 << false;
    }
    void widgetLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, taken);
        QFETCH(int, tab);
        QFETCH(bool, mealRoad);
        // Fixes today's date so it differs from the selected date set below, which lets the test
        // see a move to today.
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        UserController *user = AppRuntime::registerUserControllers().user;
        auto *meals = Registry::put(new MealsController);
        MealInputHandler *input = registered::mealInput();
        auto *nav = Registry::put(new NavigationController);
        Navigator::resetForTests();
        // Marked as mounted before the link is handled; depth() then counts what the link pushed.
        Navigator::instance()->setMounted(true);
        meals->updateSelectedDate("2026-02-20");
        NelvoAppState state({user, meals, input, nav});
        QCOMPARE(state.handleWidgetUri(QUrl(link)), taken);
        // A tab of -1 in the table means the tab stays at 0.
        QCOMPARE(nav->currentIndex(), tab < 0 ? 0 : tab);
        QCOMPARE(Navigator::instance()->depth(), mealRoad ? 1 : 0);
        // A meal-logging link moves the log back to today.
        QCOMPARE(meals->selectedDate(), QString(mealRoad ? "2026-03-01" : "2026-02-20"));
        // Reset again so a dialog pushed by this row does not carry into the next one.
        Navigator::resetForTests();
    }

    void gateNeverWaitsForeverOnAnUnreadableProfile()
    {
        NelvoAppState state({AppRuntime::registerUserControllers().user});
        const auto user = syncWait(m_auth->createUserWithEmailAndPassword("lina@example.com", "secret12"));
        // Polled, because the profile arrives through a listener after sign-up returns.
        QTRY_COMPARE(state.gate(), NelvoAppState::Onboarding);
        // The document turns unreadable, then the same user signs in again.
        syncWait(m_db->doc("users/" + user.uid).set({{"name", "Lina"}}));
        syncWait(m_auth->signInWithEmailAndPassword("lina@example.com", "secret12"));
        // First waits for loading to end, then checks where it ended, so a stuck loading state
        // fails the poll instead of hanging.
        QTRY_VERIFY(state.gate() != NelvoAppState::ProfileLoading);
        QCOMPARE(state.gate(), NelvoAppState::Onboarding); // the last readable profile stands
        // An account whose only profile is unreadable: the error page, with a way out.
        syncWait(m_auth->signOut());
        // A second account reaches onboarding normally. Its profile is then broken while signed
        // out, so on the next sign-in there is no earlier readable profile to keep.
        const auto other = syncWait(m_auth->createUserWithEmailAndPassword("omar2@example.com", "secret12"));
        QTRY_COMPARE(state.gate(), NelvoAppState::Onboarding);
        syncWait(m_auth->signOut());
        syncWait(m_db->doc("users/" + other.uid).set({{"name", "Omar"}}));
        syncWait(m_auth->signInWithEmailAndPassword("omar2@example.com", "secret12"));
        QTRY_COMPARE(state.gate(), NelvoAppState::ProfileError);
    }

    // The root's navigator observer logs a screen view for each page that
    // comes on screen; sheets and the gate's own changes are not pages.
    void pagesOnScreenAreScreenViews()
    {
        // With no controllers, the gate still reaches SignedOut from auth alone.
        NelvoAppState state(NelvoAppState::Controllers{});
        QTRY_COMPARE(state.gate(), NelvoAppState::SignedOut);
        Navigator *nav = Navigator::instance();
        nav->registerRoute("settings", QUrl("qrc:/screens/settings/SettingsScreen.qml"));
        nav->push("settings");
        // A sheet shown over settings, and then popped, adds no screen view.
        nav->showSheet("qrc:/screens/user/RecalculateCaloriesSheet.qml");
        nav->pop();
        // A screen pushed by its QML URL is logged under the file's base name.
        nav->push("qrc:/screens/search/ProductSearchScreen.qml");
        nav->pop();
        nav->pop();
        // Signing up changes the gate but must add no screen view.
        syncWait(m_auth->createUserWithEmailAndPassword("sara@example.com", "secret12"));
        QStringList names;
        // Every logged event must be a screen_view; the order of names is then compared as a
        // whole.
        for (const QVariantMap &e : Analytics::events()) {
            QCOMPARE(e.value("event").toString(), QString("screen_view"));
            names << e.value("screen_name").toString();
        }
        QCOMPARE(names, QStringList({"/", "settings", "ProductSearchScreen", "settings", "/"}));
    }

    void gateFollowsSignInAndProfile()
    {
        NelvoAppState state({AppRuntime::registerUserControllers().user});
        QTRY_COMPARE(state.gate(), NelvoAppState::SignedOut);
        const auto user = syncWait(m_auth->createUserWithEmailAndPassword("omar@example.com", "secret12"));
        // The user controller creates the missing profile on sign-in: onboarding next.
        QTRY_COMPARE(state.gate(), NelvoAppState::Onboarding);
        // Setting isOnboarded on the profile moves the gate on to Main through the same listener.
        syncWait(m_db->doc("users/" + user.uid).update({{"isOnboarded", true}}));
        QTRY_COMPARE(state.gate(), NelvoAppState::Main);
        syncWait(m_auth->signOut());
        QTRY_COMPARE(state.gate(), NelvoAppState::SignedOut);
    }
};

QTEST_MAIN(FoundationTest)
#include "test_foundation.moc"
