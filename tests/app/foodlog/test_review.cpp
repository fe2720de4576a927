// The review prompt's schedule and answers, with a fixed clock and scripted
// answers to its two questions.

#include "FoodlogFixture.h"

#include "device/ReviewPrompt.h"
#include "services/ReviewService.h"

#include <QCoroSignal>

// Completes a dialog when the test says so.
class Answer : public QObject {
    Q_OBJECT
signals:
    // Emitted by a test to resume a dialog coroutine that is awaiting it.
    void given();
};

// Runs review checks against the shared ReviewPrompt and PreferencesStore singletons under a fixed
// clock. The two counters record how often each scripted dialog was shown.
class ReviewTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    int enjoymentAsked = 0;
    int preRatingAsked = 0;

    // Builds a service whose dialogs count their calls and answer at once. enjoy answers the
    // enjoyment question and accept answers the pre-rating one.
    ReviewService service(bool enjoy, bool accept)
    {
        ReviewService::Dialogs d;
        d.enjoyment = [this, enjoy]() -> QCoro::Task<bool> {
            ++enjoymentAsked;
            co_return enjoy;
        };
        d.preRating = [this, accept]() -> QCoro::Task<bool> {
            ++preRatingAsked;
            co_return accept;
        };
        return ReviewService(ReviewPrompt::instance(), d);
    }
    KeyValueStore *prefs() { return PreferencesStore::instance(); }

private slots:
    void init()
    {
        f.open();
        enjoymentAsked = preRatingAsked = 0;
        // Reset here because answers changes availability per row.
        ReviewPrompt::instance()->setAvailable(true);
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        // The clock is fixed at 09:00 Riyadh time, so the schedule rows read as wall times: twelve
        // hours later is 21:00.
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone("Asia/Riyadh")));
    }
    void cleanup() { f.close(); }

    void schedule_data()
    {
        QTest::addColumn<qint64>("minutesLater");
        QTest::addColumn<bool>("asked");
        QTest::newRow("same moment") << qint64(0) << false;
        // One minute short of twelve hours: 11*60+59 = 719 minutes after 09:00 is 20:59, which is
        // still too early.
        QTest::newRow("20:59") << qint64(11 * 60 + 59) << false;
        QTest::newRow("21:00") << qint64(12 * 60) << true;
        QTest::newRow("days later") << qint64(3 * 24 * 60) << true;
        // Moving the clock back 90 minutes puts now before the first view, and that does not count
        // as due.
        QTest::newRow("clock set back") << qint64(-90) << false;
    }
    void schedule()
    {
        QFETCH(qint64, minutesLater);
        QFETCH(bool, asked);
        ReviewService s = service(false, false);
        QCoro::waitFor(s.recordFirstView());
        const qint64 first = prefs()->value("first_home_view_timestamp").toLongLong();
        // The first view stores the current time in milliseconds.
        QCOMPARE(first, Clock::nowMs());
        Clock::advance(minutesLater * 60 * 1000);
        QCoro::waitFor(s.recordFirstView()); // never moves
        QCOMPARE(prefs()->value("first_home_view_timestamp").toLongLong(), first);
        QCoro::waitFor(s.checkAndRequestReview());
        QCOMPARE(enjoymentAsked, asked ? 1 : 0);
        // The responded flag is set exactly when the question was asked, even though the scripted
        // answer is no.
        QCOMPARE(prefs()->value("has_responded_to_review", false).toBool(), asked);
    }

    void answers_data()
    {
        QTest::addColumn<bool>("enjoy");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("preRatings");
        QTest::addColumn<bool>("rated");
        // A "no" ends before the pre-rating question, and a "yes" while the prompt is unavailable
        // skips pre-rating. Only "yes" with accept requests the store review once and writes
        // has_rated_app.
        QTest::newRow("no") << false << true << true << 0 << false;
        QTest::newRow("yes, then no thanks") << true << true << false << 1 << false;
        QTest::newRow("yes, prompt unavailable") << true << false << true << 0 << false;
        QTest::newRow("yes, sure") << true << true << true << 1 << true;
    }
    void answers()
    {
        QFETCH(bool, enjoy);
        QFETCH(bool, available);
        QFETCH(bool, accept);
        QFETCH(int, preRatings);
        QFETCH(bool, rated);
        ReviewPrompt::instance()->setAvailable(available);
        ReviewService s = service(enjoy, accept);
        QCoro::waitFor(s.recordFirstView());
        // Thirteen hours is past the twelve-hour wait, so the check is due.
        Clock::advance(13LL * 3600 * 1000);
        QCoro::waitFor(s.checkAndRequestReview());
        QCOMPARE(enjoymentAsked, 1);
        QCOMPARE(preRatingAsked, preRatings);
        QVERIFY(prefs()->value("has_responded_to_review").toBool());
        // contains checks presence only, because has_rated_app is written only when rated.
        QCOMPARE(prefs()->contains("has_rated_app"), rated);
        QCOMPARE(ReviewPrompt::requestCount(), rated ? 1 : 0);

        // Whatever the answer, never asked again.
        QCoro::waitFor(s.checkAndRequestReview());
        QCOMPARE(enjoymentAsked, 1);
    }

    // A sign-in that rebuilds the home screen starts a check from each new
    // screen: the question is asked once, not stacked.
    void oneCheckAtATime()
    {
        Answer answer;
        ReviewService::Dialogs d;
        // The enjoyment dialog suspends until answer.given is emitted, which holds the first check
        // open.
        d.enjoyment = [this, &answer]() -> QCoro::Task<bool> {
            ++enjoymentAsked;
            auto signal = qCoro(&answer, &Answer::given);
            co_await signal;
            co_return false;
        };
        d.preRating = []() -> QCoro::Task<bool> { co_return false; };
        ReviewService first(ReviewPrompt::instance(), d), second(ReviewPrompt::instance(), d),
            third(ReviewPrompt::instance(), d);
        QCoro::waitFor(first.recordFirstView());
        Clock::advance(13LL * 3600 * 1000);
        // Kept as a started task rather than awaited, so the question stays open while the other
        // services check.
        QCoro::Task<void> open = first.checkAndRequestReview(); // waits on the question
        QCoro::waitFor(second.checkAndRequestReview());
        QCoro::waitFor(third.checkAndRequestReview());
        // The second and third checks returned without asking while the first was waiting.
        QCOMPARE(enjoymentAsked, 1);
        emit answer.given();
        QCoro::waitFor(std::move(open));
        QVERIFY(prefs()->value("has_responded_to_review").toBool());
        // Once it ended, another check runs.
        prefs()->remove("has_responded_to_review");
        QCoro::Task<void> again = second.checkAndRequestReview();
        // The task runs up to its await as soon as it is created, so the count rises before the
        // task is awaited.
        QCOMPARE(enjoymentAsked, 2);
        emit answer.given();
        QCoro::waitFor(std::move(again));
    }

    void withoutFirstView()
    {
        // Without recordFirstView there is no stored first-view time, so the check asks nothing
        // even though both dialogs would say yes.
        ReviewService s = service(true, true);
        QCoro::waitFor(s.checkAndRequestReview());
        QCOMPARE(enjoymentAsked, 0);
    }
};

QTEST_MAIN(ReviewTest)
#include "test_review.moc"
