// The coach against the local cloud and the backend's own /chat and /cap:
// the reply streams in before the server is done and the stored messages
// replace it; stop hangs up; a cut reply is an error, a reply ended without
// its done event is not; the usage is counted.

#include "ChatFixture.h"

#include "backend/ChatRoute.h"
#include "screens/coach/ChatScreenState.h"
#include "services/ChatService.h"

class ChatEndToEndTest : public QObject {
    Q_OBJECT
    ChatFixture f;
    ChatResponder *how = nullptr;

    QList<cloud::DocumentSnapshot> docs(const QString &collection)
    {
        return QCoro::waitFor(f.db->collection(collection).get()).docs();
    }

private slots:
    void init()
    {
        f.open();
        addChatRoutes(*f.server);
        how = ChatResponder::of(*f.server);
        how->deltaGapMs = 0;
    }
    void cleanup() { f.close(); }

    // Text and tool events show while the server still holds the reply; the
    // stored user message and reply then take the pending turn's place.
    void replyStreamsThenIsStored()
    {
        f.start({{"dailyCalories", 1800}});
        f.put("meals/m1", {{"userId", f.uid}, {"date", "2026-03-01"}, {"status", "completed"}, {"calories", 450},
                           {"protein", 30}, {"carbs", 40}, {"fat", 15}, {"quantity", 2.0}});
        how->holdBeforeDoneMs = 60000;
        QVERIFY(f.chat->sendMessage("How am I doing today?"));
        QTRY_VERIFY(f.chat->pending() && f.chat->pending()->turn->buffer.contains("900 of 1800 kcal"));
        QVERIFY(f.chat->isSending());
        QCOMPARE(f.chat->pending()->turn->tools.size(), 1);
        QCOMPARE(f.chat->pending()->turn->tools[0].name, QStringLiteral("getMeals"));
        QVERIFY(!f.chat->pending()->turn->tools[0].running);
        QTRY_COMPARE(f.chat->messages().size(), 1); // the user's, stored before the stream
        QVERIFY(f.chat->pending());

        how->holdBeforeDoneMs = 0;
        QTRY_VERIFY(!f.chat->pending());
        QCOMPARE(f.chat->messages().size(), 2);
        QCOMPARE(f.chat->messages()[1].role, ChatRole::Model);
        QVERIFY(f.chat->messages()[1].text.contains("900 of 1800 kcal (50 %)"));
        QCOMPARE(f.chat->messages()[1].toolEvents->at(0).name, QStringLiteral("getMeals"));
        QTRY_COMPARE(f.chat->threads().size(), 1);
        QCOMPARE(f.chat->threads()[0].id, f.chat->activeThreadId());
        QCOMPARE(f.chat->usage()->percent, 3); // 1 of 30
    }

    // "Remember …" saves a memory; the stored reply carries the note, in
    // the request's language.
    void rememberInArabic()
    {
        AppTranslations::setCurrentLocale(QLocale("ar_SA"));
        f.start();
        QVERIFY(f.chat->sendMessage("تذكر أنني لا أشرب الحليب"));
        QTRY_COMPARE(f.chat->messages().size(), 2);
        QTRY_VERIFY(!f.chat->pending());
        const QList<cloud::DocumentSnapshot> memories = docs("memories");
        QCOMPARE(memories.size(), 1);
        QCOMPARE(memories[0].get("text_ar").toString(), QStringLiteral("أنني لا أشرب الحليب"));
        QCOMPARE(memories[0].get("uid").toString(), f.uid);
        QCOMPARE(ChatScreenState::memorySavedLabels(f.chat->messages()[1].toolEvents, true),
                 QStringList{QStringLiteral("دوّنت: أنني لا أشرب الحليب")});
        QVERIFY(f.chat->messages()[1].text.startsWith(QStringLiteral("تم.")));
    }

    // Asked for a recipe, a meal or a plan, the reply carries its card block:
    // a catalogue recipe near what is left, the latest meal, the current plan.
    void cardBlocks_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<QString>("block");
        QTest::newRow("recipe") << "A recipe for dinner?" << "\"instructions\":[\"Rinse.\",\"Simmer.\"],\"language\":\"en\",\"macros\":{\"calories\":400";
        QTest::newRow("meal") << "Show my last meal" << "```meal\n{\"id\":\"m1\"}\n```";
        QTest::newRow("plan") << "What is my plan today?" << "```plan\n{\"date\":\"2026-03-01\",\"plan_id\":\"p1\"}\n```";
    }
    void cardBlocks()
    {
        QFETCH(QString, ask);
        f.start({{"currentPlanId", "p1"}});
        f.put("meals/m1", {{"userId", f.uid}, {"date", "2026-03-01"}, {"status", "completed"}, {"calories", 500}});
        f.put("recipes/r1", {{"name", "Lentil soup"}, {"name_ar", "شوربة عدس"}, {"calories", 400},
                             {"instructions", QVariantMap{{"2", "Simmer."}, {"1", "Rinse."}}}});
        f.put("recipes/r2", {{"name", "Cake"}, {"calories", 3000}});
        QVERIFY(f.chat->sendMessage(ask));
        QTRY_COMPARE(f.chat->messages().size(), 2);
        QFETCH(QString, block);
        QVERIFY2(f.chat->messages()[1].text.contains(block), qPrintable(f.chat->messages()[1].text));
    }

    // Stop hangs up: the server stores no reply.
    void stopClosesTheConnection()
    {
        f.start();
        how->holdAfterToolMs = 60000;
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(f.chat->pending() && !f.chat->pending()->turn->tools.isEmpty());
        f.chat->cancelStream();
        QTRY_COMPARE(how->abandoned, 1);
        QCOMPARE(docs("messages").size(), 1);
        QVERIFY(f.chat->pending()->turn->failed);
    }

    // The app ends while the server holds a reply, and starts again in the
    // same process: the held reply goes quietly, the new run's coach answers.
    void restartWhileAReplyIsHeld()
    {
        f.start();
        how->holdAfterToolMs = 60000;
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(f.chat->pending() && !f.chat->pending()->turn->tools.isEmpty());
        cleanup();
        init();
        f.start();
        QVERIFY(f.chat->sendMessage("How am I doing today?"));
        QTRY_COMPARE(f.chat->messages().size(), 2);
        QCOMPARE(docs("messages").size(), 2);
    }

    // A reply cut off without its end is never taken as done: nothing is
    // stored and the text received stays. Qt's HTTP layer reports most such
    // cuts as a transfer error (the turn fails with the mid-reply toast) but
    // now and then as the end of the body (the ending below); which one
    // cannot be told from the reply it hands over.
    void hangUpIsNeverDone()
    {
        f.start();
        how->cutBeforeDone = true;
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(!f.chat->isSending());
        const StreamingTurn &turn = *f.chat->pending()->turn;
        QVERIFY(!turn.done);
        QVERIFY(!turn.buffer.isEmpty());
        QCOMPARE(docs("messages").size(), 1);
    }

    // A reply that ends cleanly without its done event is no error: the
    // text stays shown until the clear timer drops it 5 s later.
    void cleanEndWithoutDone()
    {
        f.start();
        how->endBeforeDone = true;
        QVERIFY(f.chat->sendMessage("Hi"));
        QTRY_VERIFY(!f.chat->isSending());
        const StreamingTurn &turn = *f.chat->pending()->turn;
        QVERIFY(!turn.failed);
        QVERIFY(!turn.done);
        QVERIFY(!turn.buffer.isEmpty());
        QCOMPARE(ChatFixture::toastMessage(), QString());
        QCOMPARE(docs("messages").size(), 1);
        Clock::advance(4999);
        QVERIFY(!f.chat->clearTimer().fireIfDue());
        Clock::advance(1);
        QVERIFY(f.chat->clearTimer().fireIfDue());
        QVERIFY(!f.chat->pending());
    }

    // Beyond the day's limit: 429, the composer locks; /cap tells the same.
    void dailyLimit()
    {
        f.start();
        how->dailyLimit = 1;
        QVERIFY(f.chat->sendMessage("Hi"));
        // The stored reply replaces the turn, and the stream has ended.
        QTRY_VERIFY(!f.chat->pending() && !f.chat->isSending());
        QCOMPARE(f.chat->usage()->percent, 100);
        QVERIFY(f.chat->isQuotaExhausted());
        f.chat->onUsageReset();
        QVERIFY(f.chat->sendMessage("Again"));
        QTRY_VERIFY(!f.chat->isSending());
        QVERIFY(f.chat->isQuotaExhausted());
        QCOMPARE(docs("messages").size(), 2);
        const auto cap = QCoro::waitFor(ChatService().fetchCap());
        QVERIFY(cap && cap->capReached);
        QCOMPARE(cap->resetsAt, QDateTime(QDate(2026, 3, 1), QTime(21, 0), QTimeZone::utc()));
    }

    // Another user's thread, or a new id not named after the caller: 403.
    void foreignThreads_data()
    {
        QTest::addColumn<QString>("threadId");
        QTest::newRow("someone else's") << "other_1";
        QTest::newRow("new, not the caller's") << "made-up";
    }
    void foreignThreads()
    {
        QFETCH(QString, threadId);
        f.start();
        f.put("threads/other_1", {{"uid", "other"}, {"is_deleted", false}});
        int status = 0;
        bool ended = false;
        ChatService().sendMessage(threadId, "Hi", 1, std::nullopt).listen(
            [](const ChatEvent &) {},
            [&](std::exception_ptr e) {
                try {
                    std::rethrow_exception(e);
                } catch (const ChatHttpException &h) {
                    status = h.status;
                } catch (...) {
                }
                ended = true;
            },
            [&] { ended = true; });
        QTRY_VERIFY(ended);
        QCOMPARE(status, 403);
        QCOMPARE(docs("messages").size(), 0);
    }

    // A /cap that does not answer in time gives none.
    void stalledCap()
    {
        f.start();
        f.server->setScript("/cap", {2000, 0, {}, 1});
        ChatService service;
        service.setCapTimeoutMs(300);
        QVERIFY(!QCoro::waitFor(service.fetchCap()));
        QCOMPARE(QCoro::waitFor(service.fetchCap())->percent, 0);
    }
};

QTEST_GUILESS_MAIN(ChatEndToEndTest)
#include "test_chat_e2e.moc"
