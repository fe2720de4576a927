// The day a screen shows for an instant is the day on the app's clock, in
// its zone, whatever zone the machine runs in: here the machine runs on UTC
// and the user lives in Riyadh, three hours ahead.

#include "facility/Clock.h"
#include "models/ExerciseSessionModels.h"
#include "screens/coach/ChatHistoryState.h"
#include "screens/fitness/ExerciseSessionDetailScreenState.h"
#include "screens/gym/GymText.h"
#include "widgets/ActivityBottomSheetState.h"

#include <QLocale>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

class TestShownDays : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 0); } // the machine's zone
    void init() { Clock::setZone(QTimeZone("Asia/Riyadh")); }
    void cleanup() { Clock::reset(); }

    void dayOfAnInstant_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("day");
        const QDate third(2026, 3, 3);
        QTest::newRow("01:30 in Riyadh, held in UTC") << QDateTime(QDate(2026, 3, 2), QTime(22, 30), QTimeZone::utc()) << third;
        QTest::newRow("01:30 in Riyadh, held in Riyadh")
            << QDateTime(third, QTime(1, 30), QTimeZone("Asia/Riyadh")) << third;
        QTest::newRow("23:30 in Riyadh, the same day in UTC")
            << QDateTime(third, QTime(20, 30), QTimeZone::utc()) << third;
    }
    // The activity sheet, a lift's detail page and the coach's chat list.
    void dayOfAnInstant()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDate, day);
        QCOMPARE(ActivityBottomSheetState::_formatDate(instant),
                 QLocale(QLocale::Arabic).toString(day, QStringLiteral("dd MMM yyyy")));

        ExerciseSession session;
        session.id = QStringLiteral("s1");
        session.createdAt = instant.addDays(-1);
        session.completedAt = instant;
        ExerciseSessionDetailScreenState lift;
        lift.setSession(QVariant::fromValue(session));
        const QLocale liftLocale(gym::englishUi() ? QLocale::English : QLocale::Arabic);
        QCOMPARE(lift.dateText(), liftLocale.toString(day, QStringLiteral("dd MMM yyyy")));

        QCOMPARE(ChatHistoryState::relative(instant, instant.addDays(10)),
                 QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d")));
    }
};

int main(int argc, char **argv)
{
    // Before anything asks for the system's zone.
    qputenv("TZ", "UTC");
    tzset();
    QCoreApplication app(argc, argv);
    TestShownDays test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shown_days.moc"
