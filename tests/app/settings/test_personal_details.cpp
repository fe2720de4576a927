/*
 * Runs PersonalDetailsScreenState against the fixture's local cloud and a BackendServer on a free
 * local port that serves the name check. It counts the requests that server receives. Each open
 * writes the profile, starts the server, points Config at its URL and resets the name check
 * service's endpoint. Cleanup undoes these steps in reverse before closing the fixture. Outcomes
 * are read from the save's return value, the last toast, the name error and the stored user
 * document.
 */
#include "SettingsFixture.h"

#include "backend/BackendServer.h"
#include "backend/NameCheckRoute.h"
#include "facility/Config.h"
#include "models/RecordWriter.h"
#include "screens/settings/PersonalDetailsScreenState.h"
#include "services/NameCheckService.h"

#include <QtTest>

// The personal details editor against the local cloud and the backend's
// name check: what stops a save, what is asked, and what is written.
class PersonalDetailsTest : public QObject {
    Q_OBJECT
    SettingsFixture m_f;
    std::unique_ptr<BackendServer> m_server;
    const QDateTime m_now{QDate(2026, 4, 20), QTime(9, 0), QTimeZone("Asia/Riyadh")};
    // A complete profile: removing any field, or blanking the name, must stop a save.
    const QVariantMap m_complete{{"name", "Sara"}, {"height", 165.0}, {"gender", "female"},
                                 {"birthDate", records::timestampValue(QDateTime(QDate(1994, 6, 12), QTime(0, 0), QTimeZone("Asia/Riyadh")))}};

    void open(const QVariantMap &profile) { open(m_now, profile); }
    void open(const QDateTime &now, const QVariantMap &profile)
    {
        m_f.open(now, profile);
        m_server = std::make_unique<BackendServer>(m_f.auth.get());
        addNameCheckRoute(*m_server);
        QString error;
        // Port 0 lets the system choose a free port, so the URL is known only after listening, and
        // Config is set from it afterwards.
        QVERIFY2(m_server->listen(0, &error), qPrintable(error));
        Config::reset();
        Config::setLocalBackendUrl(m_server->baseUrl());
        NameCheckService::resetEndpointForTests();
    }
    // Counts the requests the server received on the name check path.
    int checks() const { return m_server->hits(QStringLiteral("/check-name")); }
    QString storedName() { return m_f.read("users/" + m_f.uid).value("name").toString(); }

private slots:
    void initTestCase() { AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        m_server.reset();
        Config::reset();
        NameCheckService::resetEndpointForTests();
        m_f.close();
    }

    void aMissingFieldWritesNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("height") << "height";
        QTest::newRow("birth date") << "birthDate";
        QTest::newRow("gender") << "gender";
        QTest::newRow("blank name") << "name";
    }
    void aMissingFieldWritesNothing()
    {
        QFETCH(QString, missing);
        QVariantMap profile = m_complete;
        profile.remove(missing);
        // A name of spaces alone counts as missing.
        if (missing == "name") profile.insert("name", "   ");
        open(profile);
        PersonalDetailsScreenState s(m_f.user);
        // Without a stored height, the screen shows 170.
        QCOMPARE(s.shownHeight(), missing == "height" ? 170 : 165);
        QVERIFY(!QCoro::waitFor(s.saveChanges()));
        QCOMPARE(toastMessage(), QString("Please fill in all fields"));
        // A missing field stops the save before the name check is asked.
        QCOMPARE(checks(), 0);
    }

    void nameLengthCountsCodeUnits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        // 58 letters plus an emoji that takes two UTF-16 code units make 60, which saves. One more
        // letter makes 61, which fails.
        QTest::newRow("60 with an emoji") << QString(58, 'a') + "😀" << true;
        QTest::newRow("61 with an emoji") << QString(59, 'a') + "😀" << false;
    }
    void nameLengthCountsCodeUnits()
    {
        QFETCH(QString, name);
        QVariantMap profile = m_complete;
        profile.insert("name", name); // stored: the field itself takes 40 at most
        open(profile);
        PersonalDetailsScreenState s(m_f.user);
        QTEST(QCoro::waitFor(s.saveChanges()), "saved");
        QFETCH(bool, saved);
        // A failed save leaves a name error, and a successful one leaves none.
        QCOMPARE(s.nameError().isEmpty(), saved);
        QCOMPARE(checks(), 0); // unchanged: no moderation
    }

    void theNameCheckDecides_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");   // 0: the stand-in judges
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("toast");
        // Once trimmed, the name equals the stored one, so it counts as unchanged: no request is
        // made and Sara stays stored.
        QTest::newRow("changed only by spaces") << "  Sara " << 0 << 0 << "Sara" << "Changes saved successfully";
        QTest::newRow("accepted") << "Layla" << 0 << 1 << "Layla" << "Changes saved successfully";
        // The route refuses this name, so the stored name stays and the refusal becomes the toast.
        QTest::newRow("rejected") << "Admin" << 0 << 1 << "Sara" << "This name isn't allowed. Please choose another.";
        // Every request answers 500, yet the name is saved: an unreachable check does not block
        // the save.
        QTest::newRow("check unreachable") << "Layla" << 500 << 1 << "Layla" << "Changes saved successfully";
    }
    void theNameCheckDecides()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        open(m_complete);
        if (status) {
            BackendScript script;
            script.replyStatus = status;
            script.replyBody = "{}";
            script.times = 10;
            m_server->setScript(QStringLiteral("/check-name"), script);
        }
        PersonalDetailsScreenState s(m_f.user);
        s.setName(typed);
        QCoro::waitFor(s.saveChanges());
        QTEST(checks(), "requests");
        QTEST(storedName(), "stored");
        QTEST(toastMessage(), "toast");
        if (typed == "Admin") {
            // The refusal also shows under the name field.
            QCOMPARE(s.nameError(), toastMessage());
            s.setName("Admi"); // typing clears it
            QVERIFY(s.nameError().isEmpty());
        }
    }

    void aFailedWriteStopsTheSave()
    {
        open(m_complete);
        PersonalDetailsScreenState s(m_f.user);
        s.setHeight(180);
        // Only the commit fails, so the height stays as first stored.
        m_f.db->failNextCommit();
        QVERIFY(!QCoro::waitFor(s.saveChanges()));
        QCOMPARE(toastMessage(), QString("An error occurred while saving changes"));
        QCOMPARE(m_f.read("users/" + m_f.uid).value("height").toDouble(), 165.0);
    }

    // The stored birth date is an instant; the screen shows its day in the
    // clock's zone. Saving other fields writes the instant back as it was
    // read, whatever the zone; only a changed day is written as that day's
    // midnight here.
    void theBirthDateIsWrittenBackUnlessChanged_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<QByteArray>("zone"); // the clock's zone at the save
        QTest::addColumn<QDate>("picked");    // invalid: the day is left alone
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDateTime>("written");
        const QTimeZone riyadh("Asia/Riyadh"), utc("UTC");
        // Midnight in Riyadh, UTC+3, is 21:00 UTC the day before, which is why a UTC clock shows
        // the previous day.
        const QDateTime riyadhMidnight(QDate(1997, 4, 4), QTime(0, 0), riyadh);
        QTest::newRow("made in Riyadh, saved in UTC") << riyadhMidnight << QByteArray("UTC") << QDate() << QDate(1997, 4, 3)
                                                      << riyadhMidnight;
        QTest::newRow("made in Riyadh, saved in Riyadh") << riyadhMidnight << QByteArray("Asia/Riyadh") << QDate()
                                                         << QDate(1997, 4, 4) << riyadhMidnight;
        const QDateTime afternoon(QDate(1997, 4, 4), QTime(15, 30, 12, 345), riyadh);
        // 15:30 in Riyadh is 12:30 UTC the same day, so the shown day matches, and the
        // milliseconds come back unchanged.
        QTest::newRow("not a midnight") << afternoon << QByteArray("UTC") << QDate() << QDate(1997, 4, 4) << afternoon;
        QTest::newRow("changed in UTC") << riyadhMidnight << QByteArray("UTC") << QDate(1990, 1, 2) << QDate(1990, 1, 2)
                                        << QDateTime(QDate(1990, 1, 2), QTime(0, 0), utc);
        // The picked day is the stored day as seen in Riyadh, but it differs from the day shown in
        // UTC. It therefore counts as a change and is written as UTC midnight.
        QTest::newRow("picked the stored day in UTC") << riyadhMidnight << QByteArray("UTC") << QDate(1997, 4, 4)
                                                      << QDate(1997, 4, 4) << QDateTime(QDate(1997, 4, 4), QTime(0, 0), utc);
    }
    void theBirthDateIsWrittenBackUnlessChanged()
    {
        QFETCH(QDateTime, stored);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, picked);
        QVariantMap profile = m_complete;
        profile.insert("birthDate", records::timestampValue(stored));
        // toTimeZone keeps the instant and changes only the zone the screen shows days in.
        open(m_now.toTimeZone(QTimeZone(zone)), profile);
        PersonalDetailsScreenState s(m_f.user);
        // Changing the height gives the save something to write besides the birth date.
        s.setHeight(172);
        if (picked.isValid()) s.setBirthDate(picked);
        QTEST(s.birthDate(), "shown");
        QVERIFY(QCoro::waitFor(s.saveChanges()));
        const QVariantMap doc = m_f.read("users/" + m_f.uid);
        QCOMPARE(doc.value("height").toDouble(), 172.0);
        QFETCH(QDateTime, written);
        // Compared as stored timestamps, so the exact instant must match.
        QCOMPARE(doc.value("birthDate").value<cloud::Timestamp>(), records::toTimestamp(written));
    }

    void pickerBounds_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("opens");
        // Someone born today is too young, so the picker opens on the last day of the year
        // fourteen years back.
        QTest::newRow("born today") << QDate(2026, 4, 20) << QDate(2012, 12, 31);
        // With no birth date, the picker opens at the start of the year twenty years back.
        QTest::newRow("none set") << QDate() << QDate(2006, 1, 1);
        // A date too early opens at the start of the year 114 years back.
        QTest::newRow("too early") << QDate(1900, 5, 5) << QDate(1912, 1, 1);
        // A date within the bounds opens on itself.
        QTest::newRow("allowed") << QDate(1994, 6, 12) << QDate(1994, 6, 12);
    }
    void pickerBounds()
    {
        QFETCH(QDate, birth);
        QTEST(PersonalDetailsScreenState::initialPickerDay(birth, QDate(2026, 4, 20)), "opens");
        // An impossible day is clamped to the month's last day, here the 29th, since 2000 is a
        // leap year.
        QCOMPARE(PersonalDetailsScreenState::pickedDay(2000, 2, 31, QDate(2026, 4, 20)), QDate(2000, 2, 29));
    }
};

QTEST_MAIN(PersonalDetailsTest)
#include "test_personal_details.moc"
