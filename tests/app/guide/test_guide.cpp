/*
 * Tests the guide. GuideController keeps per-account flags for the welcome sheets and panel
 * coaching in LightStore, reads a device-wide legacy flag, and decides the version-2 welcome from
 * the profile's creation instant. The tests also cover the sheets' greeting and feature texts, the
 * tour's spotlight geometry and step walk, the guide content's translation keys, and the demo
 * animations' values at sampled moments. Each test opens a local cloud and sets the English locale
 * in init, then registers a fresh GuideController over LightStore and the user controller; cleanup
 * closes the cloud. Account-dependent tests sign up through signedInCreatedAt and wait for the
 * user model to load before asking the guide anything.
 */
#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"
#include "support/TestGround.h"
#include "cloud/Timestamp.h"
#include "controllers/GuideController.h"
#include "controllers/NavigationController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "models/guide/GuideContent.h"
#include "screens/guide/GuideDemoMath.h"
#include "screens/guide/GuideSheetState.h"
#include "screens/guide/GuideTexts.h"
#include "screens/guide/GuideTour.h"
#include "screens/home/HomeScreenState.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"

#include <QQuickItem>
#include <QtTest>

#include <ctime>

using cloud::Timestamp;

namespace {
// The instant that splits accounts for the version-2 welcome: one created a second before it is
// offered the sheet, and one created at it is not.
const QDateTime kLaunch(QDate(2026, 6, 10), QTime(0, 0), QTimeZone::utc());

// Runs the welcome coroutine to completion, so that a test can treat the decision as a plain bool.
bool welcomeDue(GuideController &guide)
{
    auto task = guide.shouldShowWelcome();
    return QCoro::waitFor(std::move(task));
}

// Sets the process's time zone for the length of a test row.
struct ZoneScope {
    QByteArray old = qgetenv("TZ");
    explicit ZoneScope(const QByteArray &zone) { qputenv("TZ", zone); tzset(); }
    ~ZoneScope() { qputenv("TZ", old); tzset(); }
};

// A guide that counts what the home screen asks of it.
struct CountingGuide : GuideController {
    using GuideController::GuideController;
    // Mutable because shouldShowV2Welcome is a const override.
    mutable int v2Asked = 0;
    int welcomeAsked = 0, guideShown = 0, nalvo2Shown = 0;
    // Each override counts its call and does nothing else. A count of 1 therefore proves that a
    // home-screen hook reached the guide's virtual member and not a copy of its logic.
    QCoro::Task<bool> shouldShowWelcome() override { ++welcomeAsked; co_return false; }
    std::optional<bool> shouldShowV2Welcome() const override { ++v2Asked; return false; }
    QCoro::Task<void> showGuideWelcome() override { ++guideShown; co_return; }
    QCoro::Task<void> showNalvo2Welcome() override { ++nalvo2Shown; co_return; }
};
} // namespace

// The guide's per-user flags and decisions, the welcome sheets' texts, the
// tour's geometry and steps, and the demos' drawings at sampled moments.
class GuideTest : public QObject {
    Q_OBJECT
    LocalCloudFixture m_cloud;
    GuideController *m_guide = nullptr;

    // Signs up an account whose profile was created at `createdAt` and waits for it.
    void signedInCreatedAt(const QDateTime &createdAt, const QString &email = QStringLiteral("sara@example.com"))
    {
        // signUp returns the new account's uid; the profile's createdAt is then written as a cloud
        // timestamp for the guide to compare with the launch instant.
        const QString uid = m_cloud.signUp(email);
        m_cloud.writeProfile(uid, {{"createdAt", QVariant::fromValue(Timestamp::fromDateTime(createdAt))}});
        auto *user = Registry::find<UserController>();
        // The first sign-in of a test may find the user controller already registered by init;
        // otherwise it registers the user controllers here.
        if (!user) user = AppRuntime::registerUserControllers().user;
        // Waits until the loaded model belongs to this uid, so that a second account is not judged
        // by the first one's profile.
        QTRY_VERIFY(user->userModel() && user->userModel()->userId == uid);
    }

private slots:
    void init()
    {
        m_cloud.openCloud();
        AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US")));
        m_guide = Registry::put(new GuideController(LightStore::instance(), AppRuntime::registerUserControllers().user));
    }
    void cleanup() { m_cloud.closeCloud(); }

    // Signed out, every decision is negative (the version-2 answer is false rather than
    // undecided), and each mark call leaves none of the three flag prefixes stored as a key.
    void signedOutAsksNothingAndWritesNothing()
    {
        QVERIFY(!welcomeDue(*m_guide));
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(false));
        QVERIFY(!m_guide->shouldCoachPanel());
        m_guide->markWelcomeSeen();
        m_guide->markV2WelcomeSeen();
        m_guide->markPanelCoached();
        QVERIFY(!LightStore::instance()->contains(QStringLiteral("guide_welcome_seen_")));
        QVERIFY(!LightStore::instance()->contains(QStringLiteral("nalvo2_welcome_seen_")));
        QVERIFY(!LightStore::instance()->contains(QStringLiteral("guide_panel_coached_")));
    }

    // Only a stored boolean true counts, for the user's flag and the device's legacy one.
    void storedFlags_data()
    {
        QTest::addColumn<QVariant>("seen");
        QTest::addColumn<QVariant>("legacy");
        QTest::addColumn<bool>("welcome");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << true;
        QTest::newRow("seen true") << QVariant(true) << QVariant() << false;
        QTest::newRow("seen as the text true") << QVariant(QStringLiteral("true")) << QVariant() << true;
        QTest::newRow("seen as 1") << QVariant(1) << QVariant() << true;
        QTest::newRow("legacy true") << QVariant() << QVariant(true) << false;
        QTest::newRow("legacy as the text true") << QVariant() << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("legacy false") << QVariant() << QVariant(false) << true;
    }
    void storedFlags()
    {
        QFETCH(QVariant, seen);
        QFETCH(QVariant, legacy);
        QFETCH(bool, welcome);
        // Created 30 days before launch, so the version-2 welcome is due whatever the other flags
        // hold.
        signedInCreatedAt(kLaunch.addDays(-30));
        // The user's flag key is the prefix plus the uid, so it belongs to one account.
        if (seen.isValid()) LightStore::instance()->setValue("guide_welcome_seen_" + m_cloud.uid, seen);
        if (legacy.isValid()) PreferencesStore::instance()->setValue("hasSeenWelcome_v1", legacy);
        QCOMPARE(welcomeDue(*m_guide), welcome);
        // The legacy flag never hides the version-2 welcome of an older account, and is never written.
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(true));
        // After the guide has run, the legacy value is as the row set it, or still absent.
        QCOMPARE(PreferencesStore::instance()->value("hasSeenWelcome_v1"), legacy);
    }

    // Created at the launch instant: too new; a second earlier: offered, in any zone.
    void v2ByCreationInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("secondsFromLaunch");
        QTest::addColumn<bool>("offered");
        // Kiritimati is UTC+14 and Los Angeles is behind UTC. The two cases agree only if the
        // guide compares instants rather than local dates.
        for (const QByteArray zone : {QByteArray("Pacific/Kiritimati"), QByteArray("America/Los_Angeles")}) {
            QTest::addRow("%s at launch", zone.constData()) << zone << 0 << false;
            QTest::addRow("%s a second before", zone.constData()) << zone << -1 << true;
        }
    }
    void v2ByCreationInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, secondsFromLaunch);
        QFETCH(bool, offered);
        // The zone stays in effect until the end of the row, covering both sign-up and the
        // decision.
        ZoneScope scope(zone);
        signedInCreatedAt(kLaunch.addSecs(secondsFromLaunch));
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(offered));
    }

    // Without a user controller, and then with one whose model has not loaded, the answer stays
    // undecided (nullopt) rather than false.
    void v2UndecidedWhileProfileLoads()
    {
        m_cloud.signUp();
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::nullopt); // no user controller
        auto *user = AppRuntime::registerUserControllers().user;
        QVERIFY(!user->userModel());
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::nullopt);
    }

    // Showing the version-2 sheet pushes one page and marks that sheet seen but not the guide
    // welcome. Showing the guide welcome marks it seen, and the version-2 answer stays false.
    void sheetsMarkBeforeShowing()
    {
        signedInCreatedAt(kLaunch.addDays(-1));
        m_guide->showNalvo2Welcome();
        QCOMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(false));
        QVERIFY(welcomeDue(*m_guide)); // the guide welcome is still possible

        Navigator::instance()->pop();
        m_guide->showGuideWelcome();
        QCOMPARE(Navigator::instance()->depth(), 1);
        QVERIFY(!welcomeDue(*m_guide));
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(false));
    }

    // All three flags are keyed per account, so after switching accounts on the same device the
    // second account gets every sheet and the coaching again.
    void twoAccountsOnOneDevice()
    {
        signedInCreatedAt(kLaunch.addDays(-1));
        m_guide->showGuideWelcome();
        m_guide->markPanelCoached();
        QVERIFY(!m_guide->shouldCoachPanel());
        m_cloud.signOut();
        signedInCreatedAt(kLaunch.addDays(-1), QStringLiteral("ali@example.com"));
        QVERIFY(welcomeDue(*m_guide));
        QCOMPARE(m_guide->shouldShowV2Welcome(), std::optional<bool>(true));
        QVERIFY(m_guide->shouldCoachPanel());
    }

    // The home screen's welcome reaches the guide's real members.
    void homeScreenAsksTheGuide()
    {
        // The guide from init is removed, so the registry and the home screen both hold the
        // counting one.
        Registry::remove<GuideController>();
        auto *guide = Registry::put(new CountingGuide(LightStore::instance(), Registry::find<UserController>()));
        HomeScreenState home;
        home.setProperty("guide", QVariant::fromValue(guide));
        // Each hook is called once below, and each of the four counters must then read 1.
        const HomeScreenState::WelcomeHooks hooks = home.defaultWelcomeHooks();
        hooks.shouldShowV2Welcome();
        auto welcome = hooks.shouldShowWelcome();
        QCoro::waitFor(std::move(welcome));
        hooks.showGuideWelcome();
        hooks.showNalvo2Welcome();
        QCOMPARE(guide->v2Asked, 1);
        QCOMPARE(guide->welcomeAsked, 1);
        QCOMPARE(guide->guideShown, 1);
        QCOMPARE(guide->nalvo2Shown, 1);
    }

    // The first word is taken after trimming and ignores runs of spaces. A blank or empty name
    // gives an empty word, and the greeting then drops the name and its comma.
    void firstWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("spaced") << "  Sara  Ali" << "Sara" << "Welcome, Sara 👋";
        QTest::newRow("blank") << "   " << "" << "Welcome 👋";
        QTest::newRow("empty") << "" << "" << "Welcome 👋";
    }
    void firstWord()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        QFETCH(QString, greeting);
        QCOMPARE(guidetext::firstWord(name), word);
        QCOMPARE(GuideSheetState::greetingFor(word), greeting);
    }

    // The role word follows the coach's gender, not the user's.
    void coachRoleInArabic()
    {
        // The same coach is switched from female to male, and the Arabic body must use the
        // matching role word each time.
        AppTranslations::setCurrentLocale(QLocale(QStringLiteral("ar_SA")));
        Assistant coach = Assistant::builtInDefault();
        coach.gender = QStringLiteral("female");
        QVERIFY(GuideSheetState::bodyFor(coach, true).contains(QStringLiteral("مدربتك")));
        coach.gender = QStringLiteral("male");
        QVERIFY(GuideSheetState::bodyFor(coach, true).contains(QStringLiteral("مدربك")));
    }

    // A blank avatar gives the default person icon in row 0. With no assistant, row 2 shows a
    // sparkle icon and no image; with one, row 2 shows that assistant's avatar asset, and row 0
    // shows the chosen emoji.
    void featureRows()
    {
        const QVariantList bare = GuideSheetState::featureRows(QStringLiteral("  "), std::nullopt);
        QCOMPARE(bare.at(0).toMap().value("icon").toString(), QStringLiteral("👤"));
        QCOMPARE(bare.at(2).toMap().value("icon").toString(), QStringLiteral("✨"));
        QVERIFY(bare.at(2).toMap().value("image").toString().isEmpty());
        const QVariantList chosen = GuideSheetState::featureRows(QStringLiteral("🦊"), Assistant::builtInDefault());
        QCOMPARE(chosen.at(0).toMap().value("icon").toString(), QStringLiteral("🦊"));
        QCOMPARE(chosen.at(2).toMap().value("image").toString(), Assistant::builtInDefault().avatarAsset());
    }

    // A tab's spot grows by 6 on each side: (20, 780, 50, 40) becomes (14, 774, 62, 52). The add
    // button becomes a circle grown by 10: (290, 690, 80, 80). On a screen 844 high, these low
    // spots put the caption at the top.
    void spots_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("cutOut");
        QTest::addColumn<bool>("round");
        QTest::addColumn<bool>("captionTop");
        const QRectF tab(20, 780, 50, 40), fab(300, 700, 60, 60), sub(16, 150, 358, 56);
        // The sub-tab control shrunk by 8 is 342 wide: columns of 114, each grown by 4.
        QTest::newRow("tab grown by 6") << 0 << false << tab << QRectF(14, 774, 62, 52) << false << true;
        QTest::newRow("add button circle") << 1 << false << fab << QRectF(290, 690, 80, 80) << true << true;
        // The shrunk control starts at x 24, y 158, height 40. Column 0 grown by 4 gives (20, 154,
        // 122, 48), and column 2 starts at 24 + 228 = 252, so 248 once grown.
        QTest::newRow("meals column ltr") << 2 << false << sub << QRectF(20, 154, 122, 48) << false << false;
        QTest::newRow("health column ltr") << 4 << false << sub << QRectF(248, 154, 122, 48) << false << false;
        // Right to left, the columns mirror: the first step's column takes the rightmost place,
        // while the middle column stays at 134.
        QTest::newRow("meals column rtl") << 2 << true << sub << QRectF(248, 154, 122, 48) << false << false;
        QTest::newRow("training column rtl") << 3 << true << sub << QRectF(134, 154, 122, 48) << false << false;
    }
    void spots()
    {
        QFETCH(int, step);
        QFETCH(bool, rtl);
        QFETCH(QRectF, target);
        QFETCH(QRectF, cutOut);
        QFETCH(bool, round);
        QFETCH(bool, captionTop);
        const auto spot = GuideTourState::spotFor(GuideTourState::steps().at(step), target, rtl);
        QVERIFY(spot);
        QCOMPARE(spot->rect, cutOut);
        QCOMPARE(spot->round, round);
        QCOMPARE(GuideTourState::captionAtTopFor(spot, 844), captionTop);
    }

    // An unbound key, or one bound to a view not laid out, gives no cut-out and a bottom caption.
    void unmeasuredTarget()
    {
        NavigationController navigation;
        const TourStep &home = GuideTourState::steps().at(0);
        QVERIFY(!GuideTourState::_rectFor(GuideTourState::keyFor(home, &navigation)));
        QQuickItem unlaid;
        navigation.tabKeys().at(0)->bind(&unlaid);
        const auto rect = GuideTourState::_rectFor(GuideTourState::keyFor(home, &navigation));
        QVERIFY(!rect);
        QVERIFY(!GuideTourState::spotFor(home, rect, false));
        QVERIFY(!GuideTourState::captionAtTopFor(std::nullopt, 844));
        // Tab index 7 has no bound key.
        QVERIFY(!GuideTourState::keyFor({TourStep::Tab, 7, QString()}, &navigation));
        // The last step gets no spot even with a measured rect.
        QVERIFY(!GuideTourState::spotFor(GuideTourState::steps().last(), QRectF(0, 0, 10, 10), false));
    }

    void tourWalkAndSkip()
    {
        // Before the navigator is mounted, starting the tour adds no overlay; mounting comes only
        // after that check.
        QVERIFY(!Navigator::instance()->isMounted());
        startGuideTour();
        QCOMPARE(Navigator::instance()->overlays()->rowCount(), 0); // before mounting: nothing
        Navigator::instance()->setMounted(true);

        Navigator::instance()->registerRoute("guide", QUrl("qrc:/test/GuideScreen.qml"));
        auto *navigation = Registry::put(new NavigationController);
        navigation->changePage(2);
        navigation->setHomeSubTab(1);
        const int entry = Navigator::instance()->insertOverlay(QUrl("qrc:/test/Layer.qml"));
        // Creating the tour switches the page to home (index 0). finish(false) later restores page
        // 2 and sub-tab 1 as they were before the tour.
        GuideTourState tour(navigation, nullptr, nullptr, nullptr);
        tour.setEntryId(entry);
        QCOMPARE(navigation->currentIndex(), 0);
        QVERIFY(!tour.hasBack());
        QVERIFY(!tour.isFinale());
        tour.back(); // nothing before the first step
        QCOMPARE(tour.step(), 0);
        // Four steps forward move the home sub-tab to 2.
        for (int i = 0; i < 4; ++i) tour.next();
        QCOMPARE(navigation->homeSubTab(), 2);
        tour.next(); // step 6: the timeline tab
        QCOMPARE(navigation->currentIndex(), 1);
        QVERIFY(tour.hasBack());
        // Skipping removes the tour's overlay entry and pushes no page.
        tour.finish(false);
        QCOMPARE(navigation->currentIndex(), 2);
        QCOMPARE(navigation->homeSubTab(), 1);
        QVERIFY(!Navigator::instance()->overlays()->contains(entry));
        QCOMPARE(Navigator::instance()->depth(), 0);

        GuideTourState last(navigation, nullptr, nullptr, nullptr);
        // Twelve calls to next stop at step 9, the finale, so next never runs past the last step.
        for (int i = 0; i < 12; ++i) last.next();
        QCOMPARE(last.step(), 9);
        QVERIFY(last.isFinale());
        // Finishing from the finale with true pushes one page onto the navigator.
        last.finish(true);
        QCOMPARE(Navigator::instance()->depth(), 1); // the guide page
    }

    void content()
    {
        // Four categories. Every topic's body key is its title key with ".title" replaced by
        // ".body", and every key exists in both locales.
        QCOMPARE(guideContent().size(), 4);
        int demos = 0;
        for (const GuideCategory &c : guideContent())
            for (const GuideTopic &t : c.topics) {
                QCOMPARE(t.bodyKey, QString(t.titleKey).replace(".title", ".body"));
                for (const QString &key : {c.titleKey, t.titleKey, t.bodyKey}) {
                    QVERIFY2(AppTranslations::hasKey("en_US", key), qPrintable(key));
                    QVERIFY2(AppTranslations::hasKey("ar_SA", key), qPrintable(key));
                }
                demos += guideDemoFor(t.id).has_value();
            }
        // Exactly eight topics have a demo, and an unknown id has none.
        QCOMPARE(demos, 8);
        QVERIFY(!guideDemoFor(QStringLiteral("unknown")));
    }

    void demosAtSampledMoments()
    {
        // The portion demo starts and ends at factor 1 (210 kcal) and peaks at factor 2 (420 kcal)
        // halfway through.
        for (qreal t : {0.0, 1.0}) {
            QCOMPARE(GuideDemoMath::portionFactor(t), 1.0);
            QCOMPARE(GuideDemoMath::portionKcal(t), 210);
        }
        QCOMPARE(GuideDemoMath::portionFactor(0.5), 2.0);
        QCOMPARE(GuideDemoMath::portionKcal(0.5), 420);

        // The photo counter is 0 up to 0.49, reaches the full 420 by 0.78 and stays there, and
        // lies strictly between the two at 0.6.
        QCOMPARE(GuideDemoMath::photoCount(0.49), 0);
        for (qreal t : {0.78, 0.9, 0.999}) QCOMPARE(GuideDemoMath::photoCount(t), 420);
        QVERIFY(GuideDemoMath::photoCount(0.6) > 0 && GuideDemoMath::photoCount(0.6) < 420);

        // At progress 0 the chart is only its starting dot. Near the end it has all seven points,
        // the last at (120, 22).
        QCOMPARE(GuideDemoMath::chartLine(GuideDemoMath::chartProgress(0), 120, 100).size(), 1); // the dot alone
        for (qreal t : {0.85, 0.95}) {
            const QList<QPointF> line = GuideDemoMath::chartLine(GuideDemoMath::chartProgress(t), 120, 100);
            QCOMPARE(line.size(), 7);
            QCOMPARE(line.last(), QPointF(120, 22));
        }
        const QList<QPointF> half = GuideDemoMath::chartLine(0.25, 120, 100); // a = 1.5
        QCOMPARE(half.size(), 3);
        // At progress 0.25 the line ends at a quarter of the width, x 30, with y midway between
        // the sampled points 62 and 45.
        QCOMPARE(half.last(), QPointF(30, (62 + 45) / 2.0));

        // The steps text uses the default locale, set here to English so that 8243 groups as
        // "8,243".
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(GuideDemoMath::stepsText(0.96), QStringLiteral("8,243"));
        QCOMPARE(GuideDemoMath::scanLineTop(0.25), 47.0);

        const QVariantList bars = GuideDemoMath::barcodeBars(96);
        QCOMPARE(bars.first().toMap().value("w").toDouble(), 3.0);
        // The second bar's x is the first bar's width 3 plus the gaps and widths 2, 1.5 and 2 that
        // the generator lays out before it.
        QCOMPARE(bars.at(1).toMap().value("x").toDouble(), 3 + 2 + 1.5 + 2.0);
        // The last bar still starts inside the 96-wide area.
        QVERIFY(bars.last().toMap().value("x").toDouble() < 96);

        // Reaction 0 is still hidden at 0.12; reaction 2 at 0.69 is visible, shifted 30 sideways
        // and scaled 1.4.
        QVERIFY(!GuideDemoMath::reactionFloat(0, 0.12).visible);
        const auto mid = GuideDemoMath::reactionFloat(2, 0.44 + 0.25);
        QVERIFY(mid.visible);
        QCOMPARE(mid.dx, 30.0);
        QCOMPARE(mid.scale, 1.4);
        QCOMPARE(GuideDemoMath::easeInOut(0.5), 0.5);
        QCOMPARE(GuideDemoMath::easeOut(1), 1.0);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because GuideTest is a Q_OBJECT class
// declared in this .cpp file.
QTEST_MAIN(GuideTest)
#include "test_guide.moc"
