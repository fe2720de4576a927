// The retry of a failed analysis against the in-process backend: the request,
// the answers the row relies on, and the stand-in's second analysis (its food
// table has tests of its own).

#include "FoodlogFixture.h"

#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "backend/PhotoAnalysisRoute.h"
#include "facility/Config.h"
#include "http/Http.h"
#include "coordinators/MealRetryService.h"
#include "services/BackendClient.h"

// Each test gets a fresh fixture and an in-process backend carrying the photo analysis route. init
// opens both and cleanup closes them, so the server and meals pointers are only valid between
// those two calls.
class RetryTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    // Points at the fixture's backend. noBackend clears it after resetting that backend, so no
    // later line reads a destroyed server.
    BackendServer *server = nullptr;
    MealsController *meals = nullptr;
    const QString path = QString::fromLatin1(photoAnalysisPath);

    // Writes a failed lunch under meals/<id> for the signed-in user on the controller's selected
    // date, then returns the model with its id set. The id is assigned after the write, so the
    // written map is built from a model without it. A prompt is set only when non-empty, so the
    // default leaves the model's prompt untouched.
    MealModel failedMeal(const QString &id, std::optional<QString> image, std::optional<QString> notes,
                         const QString &prompt = {})
    {
        MealModel m;
        m.userId = f.uid;
        m.date = meals->selectedDate();
        m.timestamp = Clock::now();
        m.mealType = "lunch";
        m.imageUrl = image;
        m.notes = notes;
        if (!prompt.isEmpty()) m.prompt = prompt;
        m.status = "failed";
        m.errorMessage = QString("Could not analyse");
        f.put("meals/" + id, m.toFirestore());
        m.id = id;
        return m;
    }
    QVariantMap stored(const QString &id) { return f.read("meals/" + id); }
    QString toastText(int role) { return shownToast(role).toString(); }
    // Blocks until the service's coroutine returns, so checks right after it see what the service
    // wrote before returning. Changes made later by the backend's job need QTRY_COMPARE.
    void retry(const MealModel &m) { QCoro::waitFor(MealRetryService::_retryAnalysis(meals, m)); }

private slots:
    void init()
    {
        meals = f.openWithBackend([](BackendServer &s) { addPhotoAnalysisRoute(s, 0); });
        server = f.backend.get();
    }
    void cleanup() { f.closeWithBackend(); }

    void requestBody()
    {
        MealModel m;
        m.id = "doc1";
        m.userId = "u1";
        m.mealType = "dinner";
        // With no image and no notes, the body carries image_url as null but notes as an empty
        // string. Comparing the whole byte string also pins the key order.
        QCOMPARE(BackendClient::retryBody(m, {m.userId, "tok", "en"}),
                 QByteArray(R"({"image_url":null,"notes":"","user_id":"u1","token":"tok","meal_type":"dinner","doc_id":"doc1","lang":"en"})"));
        m.imageUrl = QString("meal_images/u1_1.jpg");
        m.notes = QString("rice");
        // Only the prefix is checked here, so the fields after notes are not compared for the "ar"
        // request.
        QVERIFY(BackendClient::retryBody(m, {m.userId, "tok", "ar"})
                    .startsWith(R"({"image_url":"meal_images/u1_1.jpg","notes":"rice",)"));
        // The URL joins the running server's base URL with the route path.
        QCOMPARE(BackendClient::photoAnalysisUrl(), QUrl(server->baseUrl().toString() + path));
    }

    // Accepted: pending at once, then the service completes the meal from its note.
    void photoMealWithNote()
    {
        const MealModel m = failedMeal("m1", QString("meal_images/x.jpg"), QString("rice and chicken"));
        retry(m);
        // Exactly one request reached the route.
        QCOMPARE(server->hits(path), 1);
        // The processing toast appears as soon as the request is accepted, before the meal is
        // completed.
        QCOMPARE(toastText(AppToast::TitleRole), AppTranslations::tr("common.processing"));
        // Completion is written later by the backend's job, so the status is polled.
        QTRY_COMPARE(stored("m1").value("status").toString(), QString("completed"));
        const QVariantMap done = stored("m1");
        // The expected values are computed from the food table with the same note and language, so
        // the test follows that table rather than fixed numbers.
        const auto expected = FoodTable::analyzeText("rice and chicken", "en");
        QVERIFY(expected.has_value());
        QCOMPARE(done.value("calories").toDouble(), expected->calories);
        QCOMPARE(done.value("name").toString(), expected->name);
        QVERIFY(records::isNull(done.value("error_message")));
        QCOMPARE(done.value("components").toList().size(), expected->components.size());
        // The controller's lunch list sees the change too, which relies on failedMeal storing the
        // meal type "lunch".
        QTRY_COMPARE(meals->lunchMeals().first().status, QString("completed"));
    }

    // A described meal has no photo: the service analyses its description again.
    void describedMeal()
    {
        // No image and no notes, only a prompt.
        const MealModel m = failedMeal("m2", std::nullopt, std::nullopt, "two eggs and bread");
        retry(m);
        QTRY_COMPARE(stored("m2").value("status").toString(), QString("completed"));
        QCOMPARE(stored("m2").value("name").toString(), FoodTable::analyzeText("two eggs and bread", "en")->name);
    }

    void nothingToRecognise()
    {
        // A photo with no note: the meal ends as failed with the not-recognised message for the
        // request's language, "en".
        const MealModel m = failedMeal("m3", QString("meal_images/x.jpg"), std::nullopt);
        retry(m);
        QTRY_COMPARE(stored("m3").value("status").toString(), QString("failed"));
        QCOMPARE(stored("m3").value("error_message").toString(), notRecognisedMessage("en"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shownError");
        // A string "error" field is shown as is. An empty body, a non-string error or a non-JSON
        // body falls back to the generic text with the status; for example, 500 gives "Failed to
        // re-analyze image (error 500)".
        QTest::newRow("error text") << 503 << QByteArray(R"({"error":"Busy, try later"})") << "Busy, try later";
        QTest::newRow("empty body") << 500 << QByteArray() << "Failed to re-analyze image (error 500)";
        QTest::newRow("error not a text") << 400 << QByteArray(R"({"error":5})") << "Failed to re-analyze image (error 400)";
        QTest::newRow("not json") << 502 << QByteArray("Bad gateway") << "Failed to re-analyze image (error 502)";
    }
    void refused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shownError);
        BackendScript script;
        script.replyStatus = status;
        script.replyBody = body;
        server->setScript(path, script);
        const MealModel m = failedMeal("m4", QString("meal_images/x.jpg"), std::nullopt);
        retry(m);
        // No polling is needed, because the failure is already stored when retry returns.
        const QVariantMap after = stored("m4");
        QCOMPARE(after.value("status").toString(), QString("failed"));
        // The stored message puts "Failed to re-analyze: " before the shown error, while the toast
        // message carries the error alone.
        QCOMPARE(after.value("error_message").toString(), QString("Failed to re-analyze: ") + shownError);
        QCOMPARE(toastText(AppToast::TitleRole), QString("Error retrying"));
        QCOMPARE(toastText(AppToast::MessageRole), shownError);
    }

    void acceptedWith202()
    {
        BackendScript script;
        script.replyStatus = 202;
        script.replyBody = "{}";
        server->setScript(path, script);
        const MealModel m = failedMeal("m5", QString("meal_images/x.jpg"), std::nullopt);
        retry(m);
        // A 202 with an empty object also counts as accepted: the meal is left pending and the
        // processing toast shows.
        QCOMPARE(stored("m5").value("status").toString(), QString("pending"));
        QCOMPARE(toastText(AppToast::TitleRole), AppTranslations::tr("common.processing"));
    }

    void signedOut()
    {
        const MealModel m = failedMeal("m6", QString("meal_images/x.jpg"), std::nullopt);
        // Signing out before the retry leaves no token to send.
        f.signOut();
        retry(m);
        // The missing token is caught before any request, so the route is never hit.
        QCOMPARE(server->hits(path), 0);
        const QVariantMap after = stored("m6");
        QCOMPARE(after.value("status").toString(), QString("failed"));
        QCOMPARE(after.value("error_message").toString(),
                 QString("Failed to re-analyze: Authentication token not available"));
        QCOMPARE(toastText(AppToast::MessageRole), QString("Authentication token not available"));
    }

    void noBackend()
    {
        f.backend.reset(); // nobody answers
        server = nullptr;
        const MealModel m = failedMeal("m7", QString("meal_images/x.jpg"), std::nullopt);
        retry(m);
        QCOMPARE(stored("m7").value("status").toString(), QString("failed"));
        // Only the prefix of the stored message is checked for the unreachable server.
        QVERIFY(stored("m7").value("error_message").toString().startsWith("Failed to re-analyze: "));
    }

    // The service acts only on the caller's own meals.
    void anotherUsersMeal()
    {
        MealModel theirs = failedMeal("m8", QString("meal_images/x.jpg"), QString("rice"));
        // Rewrites the stored document's owner, so the meal belongs to another user while the test
        // stays signed in.
        f.put("meals/m8", [&] { QVariantMap d = stored("m8"); d.insert("userId", "someone-else"); return d; }());
        // The token comes from the signed-in user, so this request differs from an accepted one
        // only in the meal's owner.
        const QString token = QCoro::waitFor(f.auth->getIdToken(false));
        theirs.userId = f.uid; // the body names the caller; the meal is not theirs
        const http::Response r =
            QCoro::waitFor(http::postJson(BackendClient::photoAnalysisUrl(), BackendClient::retryBody(theirs, {theirs.userId, token, "en"})));
        QCOMPARE(r.status, 403);
        // The route answers after its writes, and left no job to run later.
        QCOMPARE(stored("m8").value("status").toString(), QString("failed"));
        // No job document exists for the meal.
        QVERIFY(!QCoro::waitFor(server->jobRef("m8").get()).exists());
    }
};

QTEST_MAIN(RetryTest)
#include "test_retry.moc"
