/*
 * Drives meal descriptions end to end against a local backend server that serves the text analysis
 * route over the fixture's auth and database. init builds that server and points Config at its URL
 * before signing up, starting the meal input handler and selecting the test day. Sheet tests type
 * text into the describe sheet and then poll the dinner list as the meal moves from processing to
 * completed or failed. The other tests post straight to the analysis URL and check both the HTTP
 * status and whether a meals document was written.
 */
#include "InputFixture.h"

#include "backend/BackendServer.h"
#include "backend/TextAnalysisRoute.h"
#include "http/Http.h"
#include "widgets/DescribeMealSheetState.h"
#include "services/BackendClient.h"

// A description logged through the sheet, against the local cloud and the
// backend's text analysis: processing first, then completed or failed.
class InputRoadsEndToEnd : public QObject {
    Q_OBJECT
    InputFixture f;
    // Built on the fixture's auth and database pointers, so cleanup resets it before closing the
    // fixture.
    std::unique_ptr<BackendServer> server;
    MealInputHandler *handler = nullptr;
    MealsController *meals = nullptr;

    bool describe(const QString &text)
    {
        handler->showFoodDescriptionSheet("dinner");
        auto *sheet = InputFixture::topState<DescribeMealSheetState>();
        sheet->setText(text);
        // The returned bool only reports the send; the meal itself lands later, which is why
        // callers poll with QTRY.
        return QCoro::waitFor(sheet->send());
    }
    // Re-queried on every call, so each QTRY check sees the current status rather than a stale
    // copy.
    QList<MealModel> dinner() { return meals->getMealsByDateAndType("2026-02-28", "dinner"); }

    http::Response post(const QByteArray &body)
    {
        return QCoro::waitFor(http::postJson(BackendClient::textAnalysisUrl(), body));
    }

private slots:
    void init()
    {
        f.open();
        server = std::make_unique<BackendServer>(f.auth.get(), f.db.get());
        QVERIFY(server->listen());
        addTextAnalysisRoute(*server, 200);
        Config::setLocalBackendUrl(server->baseUrl());
        f.signUp();
        handler = f.startHandler();
        meals = Registry::find<MealsController>();
        meals->updateSelectedDate("2026-02-28");
    }
    void cleanup()
    {
        server.reset();
        f.close();
    }

    void describedMealIsProcessedThenCompleted()
    {
        QVERIFY(describe("2 eggs and a slice of bread"));
        QCOMPARE(f.depth(), 0);
        // Polled because the processing meal is written asynchronously after the sheet returns.
        QTRY_COMPARE(dinner().size(), 1);
        QCOMPARE(dinner()[0].status, QString("processing"));
        QCOMPARE(dinner()[0].userId, f.uid);

        QTRY_COMPARE(dinner()[0].status, QString("completed"));
        const MealModel m = dinner()[0];
        QCOMPARE(m.name, QString("Eggs, Bread"));
        QCOMPARE(m.calories.toVariant(), QVariant(qint64(314)));
        QCOMPARE(m.protein.toDouble(), 18.4);
        QCOMPARE(m.components.size(), 2);
        QCOMPARE(m.components[0].name, QString("Eggs"));
        QVERIFY(!m.errorMessage);
        // Only this meal is logged for the day, so the daily total equals its 314 calories.
        QCOMPARE(meals->getTotalDailyCalories("2026-02-28"), 314.0);
    }

    void unrecognisedDescriptionFails()
    {
        // The locale decides the language of the failure text, which is compared with the "ar"
        // message below.
        AppTranslations::setCurrentLocale(QLocale("ar_SA"));
        QVERIFY(describe("شيء لذيذ جداً"));
        QTRY_COMPARE(dinner().size(), 1);
        QTRY_COMPARE(dinner()[0].status, QString("failed"));
        QCOMPARE(dinner()[0].errorMessageText(), descriptionNotRecognisedMessage("ar"));
    }

    // The service takes the user from the verified token only.
    void refusedRequestsWriteNothing_data()
    {
        // Rows are built before the signed-in user's values are known, so these placeholders stand
        // in for them.
        QTest::addColumn<QString>("userId");   // "$uid": the caller
        QTest::addColumn<QString>("token");    // "$token": the caller's
        QTest::addColumn<QString>("mealType");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("someone else's user id") << "someone-else" << "$token" << "lunch" << "2026-02-28" << "rice" << 403;
        QTest::newRow("no token") << "$uid" << "" << "lunch" << "2026-02-28" << "rice" << 401;
        QTest::newRow("forged token") << "$uid" << "abc.def" << "lunch" << "2026-02-28" << "rice" << 401;
        QTest::newRow("unknown meal type") << "$uid" << "$token" << "brunch" << "2026-02-28" << "rice" << 400;
        QTest::newRow("not a day") << "$uid" << "$token" << "lunch" << "2026-02-30" << "rice" << 400;
        QTest::newRow("blank description") << "$uid" << "$token" << "lunch" << "2026-02-28" << "  " << 400;
        QTest::newRow("too long") << "$uid" << "$token" << "lunch" << "2026-02-28" << QString(kMaxDescriptionLength + 1, 'a') << 400;
    }
    void refusedRequestsWriteNothing()
    {
        QFETCH(QString, userId);
        QFETCH(QString, token);
        QFETCH(QString, mealType);
        QFETCH(QString, date);
        QFETCH(QString, text);
        QFETCH(int, status);
        const QString idToken = QCoro::waitFor(f.auth->getIdToken());
        // The placeholders are replaced with the live uid and ID token, so only the broken field
        // differs from a valid request.
        userId.replace("$uid", f.uid);
        token.replace("$token", idToken);
        const auto r = post(BackendClient::textAnalysisBody(text, mealType, date, {userId, token, "en"}));
        QCOMPARE(r.status, status);
        // Whatever status the row expects, a refused request must leave the meals collection
        // empty.
        QVERIFY(f.docs("meals").isEmpty());
    }

    void theMealBelongsToTheTokensUser()
    {
        // Without a user id in the body the token still decides.
        const QString token = QCoro::waitFor(f.auth->getIdToken());
        // The body is written by hand so that it carries no user id field at all.
        const auto r = post("{\"food_description\":\"tea\",\"token\":\"" + token.toUtf8() +
                            "\",\"meal_type\":\"snack\",\"date\":\"2026-02-28\",\"lang\":\"en\"}");
        QCOMPARE(r.status, 200);
        const auto docs = f.docs("meals");
        QCOMPARE(docs.size(), 1);
        // The stored owner can only have come from the token's user, since the body names none.
        QCOMPARE(docs[0].data().value("userId").toString(), f.uid);
    }
};

QTEST_GUILESS_MAIN(InputRoadsEndToEnd)
#include "test_inputroads_e2e.moc"
