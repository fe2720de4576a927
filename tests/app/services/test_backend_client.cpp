// The backend client against the real local backend: what each call sends,
// and what each answer (or no answer) becomes for the screen that called.

#include "support/LocalCloudFixture.h"

#include "backend/BackendServer.h"
#include "backend/Routes.h"
#include "facility/Config.h"
#include "models/MealModel.h"
#include "services/BackendClient.h"
#include "translations/AppTranslations.h"

#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// Turns a failure into "kind status: message". The kind's enum value indexes the names, in the
// order no answer, malformed, refused. For example, a refusal with status 404 and message "Meal
// not found" becomes "refused 404: Meal not found".
QString outcomeOf(const BackendClient::Failure &e)
{
    static const char *const kinds[] = {"no answer", "malformed", "refused"};
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(kinds[int(e.kind())])).arg(e.status()).arg(e.message());
}

} // namespace

// One table of rows runs each client call against the local backend and compares the resulting
// string. Another table points the client at a closed port. A third checks the exact request
// bodies.
class BackendClientTest : public QObject {
    Q_OBJECT
    LocalCloudFixture f;
    std::unique_ptr<BackendServer> server;
    QString token;

    // Runs one call; "ok ..." with what it resolved with, else the failure.
    // (QCoro::waitFor never returns from a task that throws: caught inside.)
    QString run(const QString &call, QStringList args)
    {
        // The placeholders become the signed-up account's uid and id token; any other argument,
        // such as the token "bad", is sent exactly as written.
        for (QString &a : args) a.replace("$uid", f.uid).replace("$token", token);
        auto running = outcome(call, args);
        return QCoro::waitFor(running);
    }

    static QCoro::Task<QString> outcome(QString call, QStringList args)
    {
        // The uid and token sit at args[at] and args[at + 1], with the language fixed to "en". For
        // example, caller(3) on the analyseText row reads the fourth and fifth arguments.
        const auto caller = [&](int at) { return BackendClient::Caller{args.at(at), args.at(at + 1), "en"}; };
        MealModel meal;
        meal.id = args[0];
        // The meal is used only by reanalyse and retryAnalysis, whose rows put the meal id first
        // and the user id second.
        meal.userId = args.size() > 1 ? args[1] : QString();
        meal.mealType = "lunch";
        meal.notes = QString("rice");
        // Each failure is caught here and returned as text, so no exception leaves the task that
        // run waits on.
        try {
            if (call == "analyseText") {
                auto task = BackendClient::analyseText(args[0], args[1], args[2], caller(3));
                co_await task;
                co_return "ok";
            }
            if (call == "analysePhoto") {
                auto task = BackendClient::analysePhoto(args[0], args[1], args[2], args[3], caller(4));
                co_return "ok " + co_await task;
            }
            if (call == "reanalyse") {
                auto task = BackendClient::reanalyse(meal, caller(1));
                co_await task;
                co_return "ok";
            }
            if (call == "retryAnalysis") {
                auto task = BackendClient::retryAnalysis(meal, caller(1));
                co_await task;
                co_return "ok";
            }
            if (call == "uploadImage") {
                auto task = BackendClient::uploadImage("a.jpg", "\xFF\xD8jpeg", "denied", caller(0));
                co_return "ok " + co_await task;
            }
            if (call == "lookUpProduct") {
                auto task = BackendClient::lookUpProduct(args[0], caller(1));
                const std::optional<QString> id = co_await task;
                // An empty optional means the backend found no product for the barcode, which is
                // reported as "ok none" and not as a failure.
                co_return id ? "ok " + *id : QString("ok none");
            }
            if (call == "searchProducts") {
                auto task = BackendClient::searchProducts(args[0], caller(1));
                co_return "ok " + (co_await task).join(',');
            }
            if (call == "extractProduct") {
                // Unlike the other calls, this one takes no Caller: the token is the third
                // argument and the language is passed directly.
                auto task = BackendClient::extractProduct(args[0], args[1], args[2], "en");
                const QJsonObject data = co_await task;
                co_return "ok " + QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
            }
            if (call == "addProduct") {
                const QVariantMap data{{"product_name_en", "Dates"}, {"calories", 280}};
                auto task = BackendClient::addProduct(args[0], data, {}, caller(1));
                const QString id = co_await task;
                // The stored id is generated, so only whether one came back is compared.
                co_return id.isEmpty() ? QString("ok without id") : QString("ok with id");
            }
            if (call == "isUsernameAvailable") {
                auto task = BackendClient::isUsernameAvailable(args[0], caller(1));
                co_return (co_await task) ? "ok free" : "ok taken";
            }
            if (call == "removeFriend") {
                auto task = BackendClient::removeFriend(args[0], caller(1));
                co_await task;
                co_return "ok";
            }
        } catch (const BackendClient::Failure &e) {
            co_return outcomeOf(e);
        }
        // A row naming a call not handled above aborts the whole test run.
        qFatal("Unknown call %s", qPrintable(call));
    }

private slots:
    // One cloud and backend for every row: the rows touch different records.
    void initTestCase()
    {
        // English is set so the failure messages the rows expect are the English ones.
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        f.openCloud();
        f.signUp();
        // The caller's profile is named sara and a second one omar; omar serves the rows for
        // someone else's id, the username that is taken, and the friend who was never added.
        f.writeProfile(f.uid, {{"username", "sara"}});
        f.writeProfile("omar", {{"username", "omar"}});
        token = QCoro::waitFor(f.auth->getIdToken());
        f.put("products/p1", {{"barcode", "6281000000001"}, {"product_name_en", "Kabsa rice"}});
        f.put("products/p2", {{"barcode", "6281000000002"}, {"product_name_en", "Brown rice"}});
        // A failed meal owned by the caller, so the reanalyse and retry rows have a meal to
        // accept; the rows with id "gone" have none.
        f.put("meals/m1", {{"userId", f.uid}, {"mealType", "lunch"}, {"notes", "rice"}, {"status", "failed"},
                           {"source", "camera"}, {"date", "2026-03-01"}});
        server = std::make_unique<BackendServer>(f.auth.get(), f.db.get());
        installBackendRoutes(*server);
        // Port 0 lets the system choose a free port; the backend's base URL carries the chosen one
        // into Config.
        QVERIFY(server->listen(0));
        Config::reset();
        Config::setLocalBackendUrl(server->baseUrl());
    }

    // Restores the backend address before every test function, since noAnswer points Config at a
    // closed port.
    void init() { Config::setLocalBackendUrl(server->baseUrl()); }

    void cleanupTestCase()
    {
        server.reset();
        Config::reset();
        f.closeCloud();
    }

    void calls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("outcome");
        const QString today = QDate::currentDate().toString(Qt::ISODate);

        QTest::newRow("text accepted") << "analyseText" << QStringList{"rice", "lunch", today, "$uid", "$token"} << "ok";
        // Both refused analyseText rows show the same generic message and differ only in status,
        // 400 for an unknown meal type and 403 for another user's id.
        QTest::newRow("text: unknown meal type")
            << "analyseText" << QStringList{"rice", "brunch", today, "$uid", "$token"}
            << "refused 400: An error occurred while analyzing the meal";
        QTest::newRow("text: someone else's id")
            << "analyseText" << QStringList{"rice", "lunch", today, "omar", "$token"}
            << "refused 403: An error occurred while analyzing the meal";

        QTest::newRow("photo: not the caller's picture")
            << "analysePhoto" << QStringList{"meal_images/omar_1.jpg", "rice", "lunch", today, "$uid", "$token"}
            << "refused 400: \"storage_path\" names no photo of the caller";
        QTest::newRow("photo: bad token")
            << "analysePhoto" << QStringList{"meal_images/x.jpg", "rice", "lunch", today, "$uid", "bad"}
            << "refused 401: Invalid ID token";

        QTest::newRow("reanalysis accepted") << "reanalyse" << QStringList{"m1", "$uid", "$token"} << "ok";
        QTest::newRow("reanalysis: no such meal")
            << "reanalyse" << QStringList{"gone", "$uid", "$token"}
            << "refused 404: Failed to reanalyze the image, please try again";

        QTest::newRow("retry accepted") << "retryAnalysis" << QStringList{"m1", "$uid", "$token"} << "ok";
        QTest::newRow("retry: no such meal") << "retryAnalysis" << QStringList{"gone", "$uid", "$token"} << "refused 404: Meal not found";

        QTest::newRow("image link: bad token")
            << "uploadImage" << QStringList{"$uid", "bad"} << "refused 401: Authentication failed";

        QTest::newRow("lookup found") << "lookUpProduct" << QStringList{"6281000000002", "$uid", "$token"} << "ok p2";
        QTest::newRow("lookup: no product") << "lookUpProduct" << QStringList{"999", "$uid", "$token"} << "ok none";
        // With the same bad token, lookUpProduct fails as malformed while searchProducts is
        // refused, though both show the same connection message.
        QTest::newRow("lookup: bad token")
            << "lookUpProduct" << QStringList{"999", "$uid", "bad"} << "malformed 401: A connection error occurred";

        // Both products match "rice"; the ids are expected in the order p1, p2, joined by commas.
        QTest::newRow("search: prefix first") << "searchProducts" << QStringList{"rice", "$uid", "$token"} << "ok p1,p2";
        QTest::newRow("search: bad token")
            << "searchProducts" << QStringList{"rice", "$uid", "bad"} << "refused 401: A connection error occurred";

        QTest::newRow("extraction: links not ours")
            << "extractProduct" << QStringList{"http://x/a.jpg", "http://x/b.jpg", "$token"}
            << "refused 400: No valid image URLs provided";

        QTest::newRow("adding stored") << "addProduct" << QStringList{"6281000000009", "$uid", "$token"} << "ok with id";
        // The barcode is already stored as p1, so the backend refuses with 409.
        QTest::newRow("adding: code already known")
            << "addProduct" << QStringList{"6281000000001", "$uid", "$token"} << "refused 409: Product already exists";

        QTest::newRow("username free") << "isUsernameAvailable" << QStringList{"layla", "$uid", "$token"} << "ok free";
        // omar is stored in lower case, so OMAR counts as taken.
        QTest::newRow("username taken, any case")
            << "isUsernameAvailable" << QStringList{"OMAR", "$uid", "$token"} << "ok taken";
        QTest::newRow("username: bad token")
            << "isUsernameAvailable" << QStringList{"layla", "$uid", "bad"}
            << "refused 401: Failed to check username availability";

        QTest::newRow("remove friend: not a friend") << "removeFriend" << QStringList{"omar", "$uid", "$token"} << "refused 404: Not friends";
    }
    void calls()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, args);
        QFETCH(QString, outcome);
        QCOMPARE(run(call, args), outcome);
    }

    // No answer at all: each screen keeps showing what it showed for a lost connection.
    void noAnswer_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("outcome"); // "*": the transport's own message
        QTest::newRow("text") << "analyseText" << QStringList{"rice", "lunch", "2026-03-01", "$uid", "$token"} << "*";
        QTest::newRow("lookup") << "lookUpProduct" << QStringList{"1", "$uid", "$token"}
                                << "no answer 0: A connection error occurred";
        QTest::newRow("search") << "searchProducts" << QStringList{"rice", "$uid", "$token"}
                                << "no answer 0: A connection error occurred";
        QTest::newRow("username") << "isUsernameAvailable" << QStringList{"layla", "$uid", "$token"} << "*";
        QTest::newRow("image link") << "uploadImage" << QStringList{"$uid", "$token"} << "*";
    }
    void noAnswer()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, args);
        QFETCH(QString, outcome);
        // Listening and then closing at once leaves a port on this host where nothing listens, so
        // every call fails before any answer arrives and the status stays 0.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        Config::setLocalBackendUrl(nowhere);
        const QString got = run(call, args);
        // For "*" rows any transport message passes. The prefix "no answer 0: " is 13 characters
        // long, so a longer result means the message is not empty.
        if (outcome != "*") QCOMPARE(got, outcome);
        else QVERIFY2(got.startsWith("no answer 0: ") && got.size() > 13, qPrintable(got));
    }

    void bodiesKeepTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        const BackendClient::Caller sara{"u1", "t\"1", "ar"};
        // The expected bytes are compact JSON with keys in the order the body builder writes them.
        // The backslash and the token's quote are escaped, and the Arabic text stays unescaped
        // UTF-8.
        QTest::newRow("product query") << BackendClient::productQueryBody("query", "أرز \\ rice", sara)
                                       << QByteArray("{\"query\":\"أرز \\\\ rice\",\"user_id\":\"u1\",\"token\":\"t\\\"1\",\"lang\":\"ar\"}");
        QTest::newRow("extraction") << BackendClient::extractionBody("http://a", "http://b", "en")
                                    << QByteArray("{\"image_urls\":[\"http://a\",\"http://b\"],\"lang\":\"en\"}");
        // The caller's language "ar" does not appear in the username or remove-friend bodies; only
        // the query and extraction bodies carry lang.
        QTest::newRow("username") << BackendClient::checkUsernameBody("Sara", sara)
                                  << QByteArray("{\"username\":\"Sara\",\"user_id\":\"u1\",\"token\":\"t\\\"1\"}");
        QTest::newRow("remove friend") << BackendClient::removeFriendBody("f2", sara)
                                       << QByteArray("{\"user_id\":\"u1\",\"friend_id\":\"f2\",\"token\":\"t\\\"1\"}");
    }
    void bodiesKeepTheirOrder()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        // The bodies are compared byte for byte, so a change in key order or spacing fails the row
        // even when the JSON means the same.
        QCOMPARE(body, expected);
    }
};

QTEST_MAIN(BackendClientTest)
#include "test_backend_client.moc"
