// The chat controller's pending turn against a scripted /chat, its usage
// cache, and the chat views' logic (list items, composer button, tool label
// pace, scrolling, banner).

#include "services/LocationService.h"
#include "controllers/AssistantController.h"
#include "AppRuntime.h"
#include "ChatFixture.h"

#include "screens/coach/ChatScreenState.h"
#include "screens/coach/ComposerState.h"
#include "screens/coach/QuotaBannerState.h"
#include "screens/coach/ToolStatusShimmerState.h"

#include <QCoroTimer>
#include <QJsonDocument>

namespace {
// Builds one server-sent event carrying a text delta; delta("Hel") gives `data: {"delta":"Hel"}`
// and then the blank line that ends the event. The text goes into the JSON as it is, so it must
// already be valid inside a JSON string.
QByteArray delta(const char *text) { return QByteArray("data: {\"delta\":\"") + text + "\"}\n\n"; }
// A `done` event with empty JSON data. It ends the scripted reply; without it the turn has no done
// mark.
const QByteArray kDone = "event: done\ndata: {}\n\n";
} // namespace

// Each test gets a fresh fixture through init and cleanup. The fields below script the /chat
// route, whose lambda reads them through `this` when a request arrives, so a test may set them
// after scriptChat has run.
class ChatControllerTest : public QObject {
    Q_OBJECT
    ChatFixture f;

    // What the scripted /chat answers next.
    QByteArray events;
    // While true, the route polls every 10 ms after sending its events and returns only when this
    // is cleared or the client closes the stream.
    bool hold = false;     // keep the reply open until released
    // Each keep-alive is an SSE comment line, ignored as an event but still bytes on the wire,
    // sent after a 100 ms sleep.
    int keepAlives = 0;    // comments 100 ms apart before the events
    // When set, the route stores the user's message document, with an id from the hit count,
    // before any event, so the controller sees the user's stored message as the backend would
    // write it.
    bool storeUser = true; // write the user's message first, as the backend does
    // The JSON body of the latest /chat request, kept so tests can check fields such as
    // assistantId and language.
    QJsonObject lastBody;

    // Registers /chat as a streaming route on the server that f.open created, so it must run after
    // f.open in init.
    void scriptChat()
    {
        // The token is expected in the bearer header; userField is cleared before the options go
        // to addStreamRoute.
        BackendRouteOptions options;
        options.token = BackendTokenIn::BearerHeader;
        options.userField.clear();
        f.server->addStreamRoute(
            "/chat",
            [this](BackendCall call, BackendStream *stream) -> QCoro::Task<void> {
                // Recorded before any wait, so the body is available even while the reply is held
                // open.
                lastBody = call.json;
                // The first request stores "u1", the second "u2"; createdAt is the fixed clock's
                // time.
                if (storeUser)
                    f.storeMessage("u" + QString::number(f.server->hits("/chat")), call.json["threadId"].toString(),
                                   "user", call.json["message"].toString(), Clock::nowMs());
                // For example, 15 keep-alives take about 1.5 s in all, yet no gap between bytes is
                // longer than 100 ms.
                for (int i = 0; i < keepAlives; ++i) {
                    auto wait = QCoro::sleepFor(std::chrono::milliseconds(100));
                    co_await wait;
                    stream->send(": keep-alive\n\n");
                }
                // All scripted events go out in a single send after the keep-alives.
                stream->send(events);
                // stream->isOpen() lets cancelStream on the client end this loop; otherwise only
                // clearing hold does.
                while (hold && stream->isOpen()) {
                    auto wait = QCoro::sleepFor(std::chrono::milliseconds(10));
                    co_await wait;
                }
            },
            options);
    }

    // Fires the clear timer as if 5 s had passed.
    void passClearTime()
    {
        // Moves the fixed clock by exactly the clear delay. fireIfDue must then report a fire, so
        // the test fails if the timer was armed for later or not at all.
        Clock::advance(ChatController::kClearMs);
        QVERIFY(f.chat->clearTimer().fireIfDue());
    }

private slots:
    // Resets every scripted field, because the fixture and the route are rebuilt for each test and
    // values would otherwise leak from the previous one.
    void init()
    {
        f.open();
        events.clear();
        hold = false;
        keepAlives = 0;
        storeUser = true;
        scriptChat();
    }
    void cleanup() { f.close(); }

    // The first send makes the thread id from the user and the time, sends
    // the profile's coach, and the stored reply replaces the pending turn.
    void doneThenStoredReply()
    {
        // The profile's coachId 3 is expected back as assistantId in the request body.
        f.start({{"coachId", 3}});
        events = delta("Hel") + delta("lo") + kDone;
        // Surrounding spaces are trimmed before the text is kept: "  Hi there " becomes "Hi
        // there".
        QVERIFY(f.chat->sendMessage("  Hi there "));
        // With the clock fixed, nowMs is the same instant at send time and here, so the thread id
        // can be rebuilt exactly.
        const QString thread = f.uid + "_" + QString::number(Clock::nowMs());
        QCOMPARE(f.chat->activeThreadId(), thread);
        QCOMPARE(f.chat->pending()->userText, QStringLiteral("Hi there"));
        QTRY_VERIFY(!f.chat->isSending());
        QCOMPARE(lastBody["assistantId"].toInt(), 3);
        // The locale en_US set in f.open gives the language "en".
        QCOMPARE(lastBody["language"].toString(), QStringLiteral("en"));
        QVERIFY(f.chat->pending()->turn->done);
        QCOMPARE(f.chat->pending()->turn->assembledText(), QStringLiteral("Hello"));
        // The one message is the stored "u1"; the streamed reply lives only in the pending turn.
        QTRY_COMPARE(f.chat->messages().size(), 1); // only the user's: still pending
        QVERIFY(f.chat->pending());
        // A stored model message one ms later in the same thread replaces the pending turn at
        // once, so the clear timer is never armed.
        f.storeMessage("r1", thread, "model", "Hello", Clock::nowMs() + 1);
        QTRY_VERIFY(!f.chat->pending());
        QVERIFY(!f.chat->clearTimer().isActive());
    }

    // Without a stored reply, or without a done event, or after an error
    // event, the turn is still cleared 5 s after the stream ends.
    void clearedAfterTheStreamEnds_data()
    {
        // Each row ends the stream without a stored reply. The error row still sends a delta after
        // the error, and the turn must stay failed.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("done, reply never stored") << delta("Hi") + kDone << false << QString();
        QTest::newRow("no done") << delta("Hi") << false << QString();
        QTest::newRow("error event") << delta("Hi") + "event: error\ndata: {\"message\":\"x\"}\n\n" + delta("!")
                                     << true << "Something went wrong mid-reply. Try again.";
    }
    void clearedAfterTheStreamEnds()
    {
        QFETCH(QByteArray, reply);
        f.start();
        events = reply;
        // The pending turn outlives the stream and carries the failed mark and toast of its row
        // until the clear timer fires.
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(!f.chat->isSending());
        QVERIFY(f.chat->pending());
        QTEST(f.chat->pending()->turn->failed, "failed");
        QTEST(ChatFixture::toastMessage(), "toast");
        QVERIFY(f.chat->clearTimer().isActive());
        passClearTime();
        QVERIFY(!f.chat->pending());
    }

    // A 429 shows no toast, caps the usage until 21:00 UTC and caches it;
    // the next send is refused without a request, and the text is kept.
    void capRefusal()
    {
        f.start();
        // A plain 429 reply in place of the stream; the body's content does not matter here.
        f.server->setScript("/chat", {0, 429, "{\"error\":\"cap\"}", 1});
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(f.chat->isQuotaExhausted());
        QVERIFY(f.chat->pending()->turn->failed);
        QCOMPARE(ChatFixture::toastMessage(), QString());
        // The fixed clock is 09:00 in Riyadh, which is 06:00 UTC, before 21:00, so the reset falls
        // on the same UTC day.
        QCOMPARE(f.chat->usage()->resetsAt, QDateTime(QDate(2026, 3, 1), QTime(21, 0), QTimeZone::utc()));
        // The usage is cached as a JSON string under a key made from the uid, with resetsAt
        // written as UTC with milliseconds.
        const QJsonObject cached =
            QJsonDocument::fromJson(LightStore::instance()->value(ChatController::usageKey(f.uid)).toString().toUtf8()).object();
        QCOMPARE(cached["capReached"].toBool(), true);
        QCOMPARE(cached["resetsAt"].toString(), QStringLiteral("2026-03-01T21:00:00.000Z"));

        // Only the chat controller is given; the composer is locked because the quota is
        // exhausted.
        ComposerState composer(f.chat, nullptr, nullptr, nullptr);
        QVERIFY(composer.locked());
        composer.setText("again");
        // Pressing while locked sends nothing, and the text stays in the field.
        composer.press();
        QCOMPARE(composer.text(), QStringLiteral("again"));
        QVERIFY(!f.chat->sendMessage("again"));
        // Still one hit: the refused send made no request.
        QCOMPARE(f.server->hits("/chat"), 1);
    }

    // The most recent thread opens by itself after sign-in and after
    // newThread once any thread changes; deleting the only thread leaves a
    // fresh conversation.
    void threadSelection()
    {
        // Writes a thread of this user. Writing the same id again with a higher updatedAt makes it
        // the most recent.
        const auto thread = [this](const QString &id, qint64 updatedAt) {
            f.put("threads/" + id, {{"uid", f.uid}, {"title", id}, {"is_deleted", false},
                                    {"updatedAt", QVariant::fromValue(cloud::Timestamp::fromMillis(updatedAt))}});
        };
        f.signUp();
        thread(f.uid + "_1", 1000);
        thread(f.uid + "_2", 2000);
        // Another user's thread, newer than both, must be neither selected nor counted.
        f.put("threads/other_3", {{"uid", "other"}, {"is_deleted", false}, {"updatedAt", QVariant::fromValue(cloud::Timestamp::fromMillis(3000))}});
        f.startSignedIn();
        // _2 wins because its updatedAt of 2000 is above 1000.
        QTRY_COMPARE(f.chat->activeThreadId(), f.uid + "_2");
        QCOMPARE(f.chat->threads().size(), 2);
        // newThread clears the active id until some thread changes.
        f.chat->newThread();
        QCOMPARE(f.chat->activeThreadId(), QString());
        // Raising _1 to 5000 makes it the most recent, and it opens by itself.
        thread(f.uid + "_1", 5000);
        QTRY_COMPARE(f.chat->activeThreadId(), f.uid + "_1");
        // Setting the is_deleted flag directly drops the thread from the list.
        QCoro::waitFor(f.db->doc("threads/" + f.uid + "_2").update({{"is_deleted", true}}));
        QTRY_COMPARE(f.chat->threads().size(), 1);
        // deleteThread marks the document deleted rather than removing it, as the last check
        // shows.
        QCoro::waitFor(f.chat->deleteThread(f.uid + "_1"));
        QCOMPARE(f.chat->activeThreadId(), QString());
        QVERIFY(f.chat->messages().isEmpty());
        QCOMPARE(f.read("threads/" + f.uid + "_1").value("is_deleted"), QVariant(true));
    }

    // Any other status than 200 fails the turn; the toast says what it was.
    void refusedStatus_data()
    {
        // 400 and 401 get their own texts; 500 and 503 share the generic one. The 503 row's body
        // is not JSON.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("400") << 400 << "Something went wrong with that request.";
        QTest::newRow("401") << 401 << "Session expired. Sign in again.";
        QTest::newRow("500") << 500 << "Error";
        QTest::newRow("503 with a plain body") << 503 << "Error";
    }
    void refusedStatus()
    {
        QFETCH(int, status);
        f.start();
        f.server->setScript("/chat", {0, status, status == 503 ? "busy" : "{\"error\":\"no\"}", 1});
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(!f.chat->isSending());
        QVERIFY(f.chat->pending()->turn->failed);
        // Only a 429 sets a usage, so any other refusal leaves it unset.
        QVERIFY(!f.chat->usage());
        QTEST(ChatFixture::toastMessage(), "toast");
    }

    // A cached usage that has expired is removed at sign-in; another user's
    // cache is not theirs; sign-out forgets the state but keeps the cache.
    void usageCacheFollowsTheUser()
    {
        // A capped cache under another key that must survive this user's sign-in.
        const QString other = "chat_usage_someone";
        LightStore::instance()->setValue(other, "{\"percent\":100,\"capReached\":true,\"resetsAt\":\"2026-03-01T21:00:00.000Z\"}");
        f.signUp();
        // resetsAt is 2026-02-28 21:00 UTC, before the fixed 2026-03-01 06:00 UTC, so this cache
        // has expired.
        LightStore::instance()->setValue(ChatController::usageKey(f.uid),
                                         "{\"percent\":90,\"capReached\":false,\"resetsAt\":\"2026-02-28T21:00:00.000Z\"}");
        f.writeProfile(f.uid);
        AppRuntime::registerUserControllers();
        auto *chat = Registry::put(new ChatController(Registry::find<UserController>(), Registry::find<AssistantController>(), Registry::find<LocationService>()));
        // QTRY because the removal follows the sign-in as the controllers see it, not the
        // construction.
        QTRY_VERIFY(!LightStore::instance()->contains(ChatController::usageKey(f.uid)));
        QVERIFY(!chat->usage());
        QVERIFY(LightStore::instance()->contains(other));
    }

    // Sign-out then another user: their memories, not the first user's.
    void userSwitch()
    {
        f.start();
        f.put("memories/m1", {{"uid", f.uid}, {"text_en", "first"}, {"createdAt", QVariant::fromValue(cloud::Timestamp::fromMillis(1))}});
        // The memories stream starts only when asked; it is asked again for the second user.
        f.chat->ensureMemoriesStream();
        QTRY_COMPARE(f.chat->memories().size(), 1);
        f.signOut();
        // Sign-out empties the list before any other user signs in.
        QTRY_VERIFY(f.chat->memories().isEmpty());
        const QString second = f.signUp("omar@example.com");
        f.put("memories/m2", {{"uid", second}, {"text_en", "second"}, {"createdAt", QVariant::fromValue(cloud::Timestamp::fromMillis(2))}});
        f.chat->ensureMemoriesStream();
        QTRY_COMPARE(f.chat->memories().size(), 1);
        // Only the second user's memory appears; the first user's m1 stays out.
        QCOMPARE(f.chat->memories()[0].textEn, QStringLiteral("second"));
    }

    // Refused sends keep the composer's text; a taken one clears it.
    void composerKeepsRefusedText()
    {
        f.signUp();
        // With no profile the user model is empty, so a send is refused with the session toast.
        AppRuntime::registerUserControllers(); // no profile document
        f.chat = Registry::put(new ChatController(Registry::find<UserController>(), Registry::find<AssistantController>(), Registry::find<LocationService>()));
        ComposerState composer(f.chat, nullptr, nullptr, nullptr);
        composer.setText("  keep me ");
        composer.press();
        // A refused press keeps the text untrimmed, spaces included.
        QCOMPARE(composer.text(), QStringLiteral("  keep me "));
        QCOMPARE(ChatFixture::toastMessage(), QStringLiteral("Session expired. Sign in again."));
        f.writeProfile(f.uid);
        // Waits until the written profile reaches the user controller; pressing earlier would be
        // refused again.
        QTRY_VERIFY(Registry::find<UserController>()->userModel());
        events = kDone;
        composer.press();
        QCOMPARE(composer.text(), QString());
    }

    // A reply silent for the stall limit ends as a stream error with the
    // mid-reply toast; keep-alives count as bytes.
    void silentServer_data()
    {
        // Silent row: no bytes, held open, so the 1000 ms stall limit fails the turn. Keep-alive
        // row: 100 ms gaps keep it alive, and the reply then ends normally.
        QTest::addColumn<int>("keepAlives");
        QTest::addColumn<bool>("holdOpen");
        QTest::addColumn<bool>("failed");
        QTest::newRow("silent") << 0 << true << true;
        QTest::newRow("keep-alives") << 15 << false << false;
    }
    void silentServer()
    {
        QFETCH(int, keepAlives);
        QFETCH(bool, holdOpen);
        f.start();
        // Set before the send, so this turn uses the shorter limit.
        f.chat->service().setStallLimitMs(1000);
        this->keepAlives = keepAlives;
        hold = holdOpen;
        // A single tool_start event with no delta or done.
        events = "event: tool_start\ndata: {\"name\":\"getMeals\"}\n\n";
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(!f.chat->isSending());
        QTEST(f.chat->pending()->turn->failed, "failed");
        QCOMPARE(ChatFixture::toastMessage(), QString(f.chat->pending()->turn->failed ? "Something went wrong mid-reply. Try again." : ""));
    }

    // Stop closes the request; the turn shows as failed, nothing more applies.
    void stop()
    {
        // hold keeps the reply open, so the turn is still streaming when it is cancelled.
        f.start();
        hold = true;
        events = delta("Partial");
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_COMPARE(f.chat->pending()->turn->buffer, QStringLiteral("Partial"));
        // A second send is refused while a reply is streaming.
        QVERIFY(!f.chat->sendMessage("again")); // one reply at a time
        f.chat->cancelStream();
        // cancelStream clears the sending state at once, with no wait.
        QVERIFY(!f.chat->isSending());
        QVERIFY(f.chat->pending()->turn->failed);
        // Unlike a stream that ends on its own, a cancelled turn arms no clear timer.
        QVERIFY(!f.chat->clearTimer().isActive());
    }

    // Stored copies of the pending exchange stay hidden until the turn goes;
    // the disclaimer follows only a shown reply of the coach.
    void listItems()
    {
        // Each message uses its id as its text.
        const auto msg = [](const char *id, ChatRole role) {
            ChatMessage m;
            m.id = id;
            m.role = role;
            m.text = id;
            return m;
        };
        const QList<ChatMessage> stored{msg("a", ChatRole::User), msg("b", ChatRole::Model), msg("c", ChatRole::User)};
        const auto kinds = [](const QList<ChatRow> &rows) {
            QStringList out;
            for (const ChatRow &r : rows) out << r.kind;
            return out;
        };
        // The last row is the coach's reply, so the disclaimer follows it.
        QCOMPARE(kinds(ChatScreenState::rowsFor(stored.mid(0, 2), std::nullopt, "t", false)),
                 QStringList({"user", "assistant", "disclaimer"}));
        // The pending turn holds "c" and index 2; stored "c" sits at index 2 and is shown as
        // pendingUser followed by the streaming row, with no disclaimer.
        const PendingTurn pending{"c", std::make_shared<StreamingTurn>(), 2};
        QCOMPARE(kinds(ChatScreenState::rowsFor(stored, pending, "t", false)),
                 QStringList({"user", "assistant", "pendingUser", "streaming"}));
        // With nothing pending, "c" is a plain user row, and no disclaimer follows because the
        // last row is not a reply.
        QCOMPARE(kinds(ChatScreenState::rowsFor(stored, std::nullopt, "t", false)), QStringList({"user", "assistant", "user"}));
    }

    void streamLabelsAndLine()
    {
        // Before any tool or delta the line is Active, and an open tool keeps it so.
        PendingTurn p{"x", std::make_shared<StreamingTurn>(), 0};
        QCOMPARE(ChatScreenState::lineStateFor(p), ChatScreenState::Active);
        p.turn->openTool("saveMemory", {}, std::nullopt, "أحفظ");
        QCOMPARE(ChatScreenState::lineStateFor(p), ChatScreenState::Active);
        // With false the English label is used; with true, the label passed to openTool.
        QCOMPARE(ChatScreenState::coachToolLabel(p.turn->tools[0], false), QStringLiteral("Saving a note about you…"));
        QCOMPARE(ChatScreenState::coachToolLabel(p.turn->tools[0], true), QStringLiteral("أحفظ"));
        // Closing with success and then a delta moves the line to Streaming; the English note
        // becomes a saved label.
        p.turn->closeTool("saveMemory", true, "Noted: tea", "دوّنت");
        p.turn->appendDelta("ok");
        QCOMPARE(ChatScreenState::lineStateFor(p), ChatScreenState::Streaming);
        QCOMPARE(ChatScreenState::memorySavedLabels(p.turn->tools, false), QStringList{"Noted: tea"});
        p.turn->failed = true;
        QCOMPARE(ChatScreenState::lineStateFor(p), ChatScreenState::Error);
        // No pending turn means Idle.
        QCOMPARE(ChatScreenState::lineStateFor(std::nullopt), ChatScreenState::Idle);
    }

    void composerButton_data()
    {
        // Expected results: a cap disables the button even while sending, though stop still shows;
        // sending makes it an active stop button even with an empty field.
        QTest::addColumn<bool>("capped");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("active");
        QTest::newRow("capped, sending") << true << true << true << true << false;
        QTest::newRow("capped") << true << false << true << false << false;
        QTest::newRow("sending, empty field") << false << true << false << true << true;
        QTest::newRow("text") << false << false << true << false << true;
        QTest::newRow("empty") << false << false << false << false << false;
    }
    void composerButton()
    {
        QFETCH(bool, capped);
        QFETCH(bool, sending);
        QFETCH(bool, hasText);
        const auto b = ComposerState::buttonFor(capped, sending, hasText);
        QTEST(b.stop, "stop");
        QTEST(b.active, "active");
    }

    // Every label stays 700 ms; one replaced while waiting never shows; a
    // hide waits too; a label after nothing shows at once.
    void toolLabelPace()
    {
        // A label set while nothing is shown appears at once and starts the 700 ms hold.
        ToolStatusShimmerState pace;
        pace.setLabel("Checking");
        QCOMPARE(pace.shown(), QStringLiteral("Checking"));
        Clock::advance(200);
        // Set during the hold, "Saving" is replaced by "Working" before it can show.
        pace.setLabel("Saving");
        pace.setLabel("Working");
        QCOMPARE(pace.shown(), QStringLiteral("Checking"));
        // The wait is 500 ms: 700 minus the 200 already passed.
        QCOMPARE(pace.timer().dueAtMs(), Clock::nowMs() + 500);
        Clock::advance(500);
        QVERIFY(pace.timer().fireIfDue());
        QCOMPARE(pace.shown(), QStringLiteral("Working"));
        // An empty label also waits the full 700 ms before hiding.
        pace.setLabel("");
        QCOMPARE(pace.shown(), QStringLiteral("Working"));
        Clock::advance(700);
        QVERIFY(pace.timer().fireIfDue());
        QCOMPARE(pace.shown(), QString());
        // After the hide nothing is shown, so "Again" appears at once.
        pace.setLabel("Again");
        QCOMPARE(pace.shown(), QStringLiteral("Again"));
    }

    void stickToBottom_data()
    {
        // Expected decisions: 0 stays put, 1 follows the end, 2 jumps. A position 110 from the end
        // follows unforced; one 300 away does not; 999.5 counts as already at the end even when
        // forced.
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("jump");
        QTest::addColumn<qreal>("end");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<int>("decision");
        QTest::newRow("reading older, unforced") << false << false << 1000.0 << 700.0 << 0;
        QTest::newRow("near the end follows") << false << false << 1000.0 << 890.0 << 1;
        QTest::newRow("forced from far") << true << false << 1000.0 << 0.0 << 1;
        QTest::newRow("jump") << true << true << 1000.0 << 0.0 << 2;
        QTest::newRow("already there") << true << true << 1000.0 << 999.5 << 0;
    }
    void stickToBottom()
    {
        QFETCH(bool, force);
        QFETCH(bool, jump);
        QFETCH(qreal, end);
        QFETCH(qreal, position);
        QTEST(ChatScreenState::stickDecision(force, jump, end, position), "decision");
        // Sample results: (300, 1000, 600) gives 900, while (300, 1000, 500) and (-300, 1000,
        // 1000) give -1.
        QCOMPARE(ChatScreenState::keyboardPosition(300, 1000, 600), 900.0);
        QCOMPARE(ChatScreenState::keyboardPosition(300, 1000, 500), -1.0);
        QCOMPARE(ChatScreenState::keyboardPosition(-300, 1000, 1000), -1.0);
    }

    void banner()
    {
        // 3723 s is 1 h 2 min 3 s ahead.
        const QDateTime later = Clock::now().addSecs(3723);
        // The low banner starts at 80 percent, not 79.
        QCOMPARE(QuotaBannerState::kindFor(ChatUsage{79, false, later}), QuotaBannerState::None);
        QCOMPARE(QuotaBannerState::kindFor(ChatUsage{80, false, later}), QuotaBannerState::Low);
        QCOMPARE(QuotaBannerState::kindFor(ChatUsage{100, true, later}), QuotaBannerState::Capped);
        // A cap whose reset time is now shows no banner.
        QCOMPARE(QuotaBannerState::kindFor(ChatUsage{100, true, Clock::now()}), QuotaBannerState::None);
        // format takes milliseconds and does not wrap hours at 24: 100 h shows as 100:00:00.
        QCOMPARE(QuotaBannerState::format(3723 * 1000), QStringLiteral("01:02:03"));
        QCOMPARE(QuotaBannerState::format(100 * 3600 * 1000LL), QStringLiteral("100:00:00"));
    }

    // The countdown reaches zero once: the usage is forgotten.
    void countdownResets()
    {
        f.start();
        // Even an empty JSON body with 429 sets the cap.
        f.server->setScript("/chat", {0, 429, "{}", 1});
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(f.chat->isQuotaExhausted());
        QuotaBannerState banner(f.chat);
        QCOMPARE(banner.kind(), int(QuotaBannerState::Capped));
        // 06:00 UTC to the 21:00 UTC reset leaves 15 h.
        QCOMPARE(banner.remaining(), QStringLiteral("15:00:00"));
        // Moving the clock to the reset time makes the countdown due.
        Clock::setFixed(f.chat->usage()->resetsAt);
        QVERIFY(banner.countdown().fireIfDue());
        // It fires once and does not re-arm.
        QVERIFY(!banner.countdown().isActive());
        // The usage is forgotten after the fire, so the banner then shows nothing.
        QTRY_VERIFY(!f.chat->usage());
        QCOMPARE(banner.kind(), int(QuotaBannerState::None));
    }
};

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(ChatControllerTest)
#include "test_chat_controller.moc"
