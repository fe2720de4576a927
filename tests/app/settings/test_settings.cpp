/*
 * Drives the settings screen state against the fixture's cloud and signed-in user, and reads each
 * behaviour back through the state's getters, the shared toast and the clipboard. Each slot opens
 * the fixture with a fixed clock, sometimes with profile fields, and builds a fresh
 * SettingsScreenState. Data-driven slots pair a _data table with QFETCH and QTEST. cleanup closes
 * the fixture and clears the push prompt, so a permission answer from one row never reaches the
 * next.
 */
#include "SettingsFixture.h"

#include "controllers/AuthController.h"
#include "device/PushService.h"
#include "screens/settings/SettingsScreenState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

// The settings hub: its summaries, the banner, copying the member id and
// a deletion that the accounts service refuses.
class SettingsTest : public QObject {
    Q_OBJECT
    SettingsFixture m_f;
    // A fixed instant with an explicit time zone, so every date the screen derives is independent
    // of the machine's clock and zone.
    const QDateTime m_now{QDate(2026, 4, 20), QTime(9, 0), QTimeZone("Asia/Riyadh")};

    static QString value(const QVariantList &rows, int i) { return rows.at(i).toMap().value("value").toString(); }

private slots:
    // Labels are compared as English text, so the locale is fixed once before any slot runs.
    void initTestCase() { AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        PushService::setPrompt({});
        m_f.close();
    }

    // Known levels map to emoji labels, an unknown level comes back unchanged, and an empty one
    // becomes a dash.
    void activityLabels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << "0" << "🛋️ I don't exercise";
        QTest::newRow("pro") << "+6" << "💪 Professional athlete";
        QTest::newRow("unknown kept") << "2-3" << "2-3";
        QTest::newRow("empty") << "" << "—";
    }
    void activityLabels()
    {
        QFETCH(QString, level);
        QTEST(SettingsScreenState::activityLabel(level), "label");
    }

    void summariesOfTheProfile()
    {
        // Whitespace-only emoji and name count as unset and fall back to placeholders. No username
        // is given, so the username line invites creating one.
        m_f.open(m_now, {{"height", 170.0}, {"personalEmoji", "  "}, {"name", "  "}, {"activityLevel", "3-5"}});
        SettingsScreenState state(m_f.user, nullptr);
        QCOMPARE(state.heroEmoji(), QString("👤"));
        QCOMPARE(state.heroName(), QString("Your profile"));
        QCOMPARE(state.heroUsername(), QString("Create Username"));
        const QVariantList goals = state.goalRows();
        QCOMPARE(goals.size(), 2); // no target row
        QCOMPARE(value(goals, 0), QString("2000 cal"));
        QCOMPARE(value(goals, 1), QString("🏃 Regular athlete"));
        const QVariantList details = state.detailRows();
        QCOMPARE(value(details, 1), QString("170.0 cm"));
        // No current weight is passed, so the weight detail reads 0.0 kg.
        QCOMPARE(value(details, 2), QString("0.0 kg"));

        // Writing straight to the user document checks that the state follows later cloud changes.
        // The change arrives asynchronously, hence QTRY for the first check. With a target weight
        // set, the first goal row becomes the target.
        QCoro::waitFor(m_f.db->doc("users/" + m_f.uid).update({{"username", "sara"}, {"targetWeight", 62.5}}));
        QTRY_COMPARE(state.heroUsername(), QString("@sara"));
        QCOMPARE(value(state.goalRows(), 0), QString("62.5 kg"));
    }

    void bannerFollowsThePermission_data()
    {
        QTest::addColumn<bool>("grantedBefore");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("bannerBefore");
        QTest::addColumn<bool>("bannerAfter");
        QTest::addColumn<QString>("toast");
        QTest::newRow("granted already") << true << true << false << false << "";
        QTest::newRow("allowed from the banner") << false << true << true << false
                                                 << "Notifications have been enabled successfully";
        QTest::newRow("refused") << false << false << true << true << "";
    }
    void bannerFollowsThePermission()
    {
        QFETCH(bool, grantedBefore);
        QFETCH(bool, answer);
        m_f.open(m_now);
        // To start from a granted permission, a prompt that says yes is installed and answered
        // first. The row's own answer is installed only afterwards.
        if (grantedBefore) {
            PushService::setPrompt([]() -> QCoro::Task<bool> { co_return true; });
            QVERIFY(QCoro::waitFor(PushService::requestPermission(false)));
        }
        PushService::setPrompt([answer]() -> QCoro::Task<bool> { co_return answer; });
        SettingsScreenState state;
        QTEST(state.bannerVisible(), "bannerBefore");
        // The request runs only while the banner shows, so the granted row also checks that no
        // toast appears without asking.
        if (state.bannerVisible()) QCoro::waitFor(state._requestNotificationPermission());
        QTEST(state.bannerVisible(), "bannerAfter");
        QTEST(toastMessage(), "toast");
    }

    void copyingNeedsAMemberId()
    {
        m_f.open(m_now);
        QGuiApplication::clipboard()->setText("before");
        {
            SettingsScreenState state;
            QVERIFY(state.copyMemberId());
            QCOMPARE(QGuiApplication::clipboard()->text(), m_f.uid);
        }
        QCoro::waitFor(m_f.auth->signOut());
        // Clears the success toast from the first copy, so the final empty-toast check sees only
        // what the second copy did.
        AppToast::instance()->dismissNow();
        QGuiApplication::clipboard()->setText("before");
        SettingsScreenState state;
        QVERIFY(!state.copyMemberId());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(toastMessage().isEmpty());
    }

    void aRefusedDeletionRemovesNothing()
    {
        m_f.open(m_now);
        // The deletion goes through an AuthController registered with the user controller, which
        // this state receives in place of nullptr.
        auto *auth = Registry::put(new AuthController(Registry::find<UserController>()));
        m_f.put("weight_records/w1", {{"userId", m_f.uid}, {"weight", 80.0}});
        SettingsScreenState state(m_f.user, auth);
        // The accounts service refuses (here: its session ended meanwhile).
        QCoro::waitFor(m_f.auth->signOut());
        QCoro::waitFor(state.deleteAccount());

        // A refusal shows an error toast and leaves both the user document and the user's weight
        // record in the cloud.
        QCOMPARE(toastTitle(), QString("Error"));
        QVERIFY(!m_f.read("users/" + m_f.uid).isEmpty());
        QVERIFY(!m_f.read("weight_records/w1").isEmpty());
        m_f.signIn("sara@example.com"); // the account still exists
        QCOMPARE(m_f.auth->currentUser()->uid, m_f.uid);
    }
};

// QTEST_MAIN provides the GUI application object that the clipboard needs.
QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
