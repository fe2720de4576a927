// The coach's reply streaming into the chat screen, timed per piece to the
// frame that shows it. `chat`: the app's chat screen (ChatScreen.qml's list,
// its streaming row bound to the screen's state) shows a reply the local
// backend streams a piece at a time, the pieces 30 ms apart as the coach
// sends them, each sent only once the previous one is shown; the client's
// whole road runs (the stream read, the turn, the state, the list's binding,
// the Markdown pieces and cards). `plain` is the floor: the same pieces
// appended to one plain Text over the app's window, set directly.
//   bench_reply_frames DIR chat|plain [KB...]      (sizes default 1 20)
// DIR is a data folder signed in to an account with a profile
// (bench_coach_stream prepares one and runs this beside its floor).
// Replies are of one mix at every size (ReplyText.h's mixedReply: a short
// recipe block in every KB). Prints per piece
//   piece KB MS cpu CPU gap GAP step STEP wallstep WSTEP [card]
// MS and CPU: wall and UI-thread CPU from the piece sent to the swap of the
// frame that shows it; GAP: the UI thread's CPU from the previous piece's
// frame to this one's (all the piece cost, work left for after its frame
// included, less the driver's own bookkeeping); STEP and WSTEP: the longest
// single event the UI thread dispatched in that gap, CPU and wall; "card":
// the piece falls between the first recipe block turning into a card and
// that card shown whole. Then per size "size KB pieces N chars C recipe R".
// Frames are drawn as soon as asked for (support/FrameTimer.h).
// REPLY_FRAMES_SLOW=N prints each piece whose gap took over N ms of CPU:
// where in the reply it came and its text. REPLY_FRAMES_GAP_MS=N paces the
// pieces N ms apart instead of 30 (0: each as soon as the previous is shown).
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software taskset -c 5 \
//     build/bench/coachcards/bench_reply_frames DIR chat 1 20

#include "AppRuntime.h"
#include "ReplyText.h"
#include "backend/BackendServer.h"
#include "controllers/ChatController.h"
#include "controllers/UserController.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "support/StepApp.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The backend's pace between two pieces; REPLY_FRAMES_GAP_MS sets another
// (0: each piece as soon as the previous one is shown).
int pieceGapMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("REPLY_FRAMES_GAP_MS", &ok);
    return ok ? ms : 30;
}

const char *kPlain = R"(
import QtQuick
import Nalvo
Rectangle {
    color: Theme.background
    clip: true
    Text {
        objectName: "shown"
        x: 16; width: parent.width - 32
        y: Math.min(16, parent.height - height - 16)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
        lineHeight: 1.5
        color: Theme.textPrimary
    }
}
)";

bool isA(const QObject *o, const char *type)
{
    return qstrncmp(o->metaObject()->className(), type, qstrlen(type)) == 0;
}

QQuickItem *findIn(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    if (match(item)) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, match)) return found;
    return nullptr;
}

void eachIn(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    visit(item);
    for (QQuickItem *child : item->childItems()) eachIn(child, visit);
}

// The reply the scripted /chat holds open: the bench sends its pieces.
struct Feed {
    BackendStream *stream = nullptr;
    std::unique_ptr<QObject> open; // deleting it ends the reply
};

struct Bench {
    bench::StepApp *app;
    AppRuntime *runtime;
    QQuickWindow *window;
    bench::FrameTimer *timer;
    bool chat;
    QQuickItem *plain = nullptr; // the floor's Text
    Feed feed;
    std::vector<int> sizes;
    size_t size = 0;
    QStringList pieces;
    int next = 0;
    qsizetype shownChars = 0;
    QString text; // the floor's text so far
    QPointer<QQuickItem> bubble;
    // Since the previous piece's frame.
    double lastSwapCpu = 0, stepCpu = 0, stepWall = 0;
    bool cardStarted = false, cardDone = false;
    QElapsedTimer clock;
    qint64 sentAt = 0;
};

void step(Bench *b);

// The chat list's streaming bubble, once its row is there.
QQuickItem *streamingBubble(Bench *b)
{
    if (b->bubble && b->bubble->isVisible()) return b->bubble;
    QQuickItem *list = findIn(b->window->contentItem(), [](QQuickItem *i) { return i->objectName() == "chatList"; });
    if (!list) return nullptr;
    b->bubble = findIn(list, [](QQuickItem *i) { return isA(i, "StreamingAssistantBubble") && i->isVisible(); });
    return b->bubble;
}

qsizetype shownLength(Bench *b)
{
    if (!b->chat) return b->plain->property("text").toString().size();
    QQuickItem *bubble = streamingBubble(b);
    return bubble ? bubble->property("text").toString().size() : -1;
}

// Whether the first recipe card is being made (cardLater) and whether it is shown whole.
void lookForCard(Bench *b)
{
    if (b->cardDone || !b->chat || !b->bubble) return;
    bool later = false, ready = false;
    eachIn(b->bubble, [&](QQuickItem *i) {
        if (!isA(i, "CardBlockBuilder")) return;
        later = later || i->property("cardLater").toBool();
        ready = ready || i->property("cardReady").toBool();
    });
    b->cardStarted = b->cardStarted || later || ready;
    b->cardDone = ready;
}

void startReply(Bench *b)
{
    const int kb = b->sizes[b->size];
    const QString reply = replytext::mixedReply(qsizetype(kb) * 1024, int(b->size) + 1);
    b->pieces = replytext::deltas(reply);
    b->next = 0;
    b->shownChars = 0;
    b->text.clear();
    b->bubble = nullptr;
    b->cardStarted = b->cardDone = false;
    std::printf("size %d pieces %lld chars %lld recipe %lld\n", kb, qlonglong(b->pieces.size()), qlonglong(reply.size()),
                qlonglong(replytext::recipeChars(reply)));
    std::fflush(stdout);
    if (!b->chat) {
        b->plain->setProperty("text", QString());
        QTimer::singleShot(500, [b] { step(b); });
        return;
    }
    QObject *chat = b->runtime->controllers().chat;
    QMetaObject::invokeMethod(chat, "newThread");
    bool taken = false;
    QMetaObject::invokeMethod(chat, "sendMessage", Q_RETURN_ARG(bool, taken),
                              Q_ARG(QString, QStringLiteral("Bench reply %1").arg(b->size + 1)));
    if (!taken) qFatal("the coach did not take the message");
    // The reply starts once the request is in and the row is drawn.
    const auto wait = std::make_shared<std::function<void()>>();
    *wait = [b, wait] {
        if (!b->feed.stream || !streamingBubble(b)) {
            QTimer::singleShot(20, *wait);
            return;
        }
        QTimer::singleShot(500, [b] { step(b); });
    };
    (*wait)();
}

void endReply(Bench *b)
{
    if (b->chat) {
        b->feed.stream->send("event: done\ndata: {}\n\n");
        b->feed.open.reset(); // the route returns and the reply ends
    }
    QTimer::singleShot(500, [b] {
        if (++b->size == b->sizes.size()) {
            b->app->watch({});
            QCoreApplication::exit(0);
            return;
        }
        startReply(b);
    });
}

void step(Bench *b)
{
    if (b->next == b->pieces.size()) {
        endReply(b);
        return;
    }
    const QString piece = b->pieces.at(b->next++);
    if (b->next == 1) {
        b->lastSwapCpu = bench::threadCpuMs();
        b->stepCpu = b->stepWall = 0;
    }
    b->shownChars += piece.size();
    b->sentAt = b->clock.elapsed();
    b->timer->time(
        [b, piece] {
            if (b->chat) {
                const QJsonObject delta{{QStringLiteral("delta"), piece}};
                b->feed.stream->send("data: " + QJsonDocument(delta).toJson(QJsonDocument::Compact) + "\n\n");
            } else {
                b->text += piece;
                b->plain->setProperty("text", b->text);
            }
        },
        [b, piece](double ms, double cpu) {
            const double gap = bench::threadCpuMs() - b->lastSwapCpu;
            const double longest = b->stepCpu, longestWall = b->stepWall;
            // The first card's pieces: from the one in whose gap it began
            // to the one in whose gap it was shown whole.
            const bool wasDone = b->cardDone;
            lookForCard(b);
            const bool tag = b->cardStarted && !wasDone;
            std::printf("piece %d %.3f cpu %.3f gap %.3f step %.3f wallstep %.3f%s\n", b->sizes[b->size], ms, cpu, gap,
                        longest, longestWall, tag ? " card" : "");
            static const double slow = qEnvironmentVariableIsSet("REPLY_FRAMES_SLOW")
                                           ? qEnvironmentVariable("REPLY_FRAMES_SLOW").toDouble()
                                           : -1;
            if (slow >= 0 && gap > slow)
                std::printf("  slow gap %.1f ms at %lld: %s\n", gap, qlonglong(b->shownChars),
                            qPrintable(QString(piece).left(40).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
            std::fflush(stdout);
            // The next piece's figures start here, past this bookkeeping.
            b->stepCpu = b->stepWall = 0;
            b->lastSwapCpu = bench::threadCpuMs();
            static const int gapMs = pieceGapMs();
            const qint64 due = b->sentAt + gapMs - b->clock.elapsed();
            QTimer::singleShot(int(std::max<qint64>(0, due)), [b] { step(b); });
        },
        [b] { return shownLength(b) == b->shownChars; });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[2], "chat") != 0 && std::strcmp(argv[2], "plain") != 0)) {
        std::fprintf(stderr, "usage: %s DIR chat|plain [KB...]\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    bench::StepApp app(argc, argv);
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1, 20};

    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    QQuickWindow *window = started->mainWindow();
    bench::FrameTimer timer(window);
    Bench b{&app, started.get(), window, &timer, std::strcmp(argv[2], "chat") == 0};
    b.sizes = sizes;
    b.clock.start();
    app.watch([&b](QObject *, QEvent::Type, double ms, double cpu) {
        b.stepCpu = std::max(b.stepCpu, cpu);
        b.stepWall = std::max(b.stepWall, ms);
    });

    if (!b.chat) {
        QQmlComponent component(started->engine());
        component.setData(kPlain, QUrl(QStringLiteral("qrc:/bench/ReplyFrames.qml")));
        auto *view = qobject_cast<QQuickItem *>(component.create());
        if (!view) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        view->setParentItem(window->contentItem());
        view->setZ(1000);
        view->setSize(window->contentItem()->size());
        b.plain = view->findChild<QQuickItem *>(QStringLiteral("shown"));
        std::printf("plain\n");
        QTimer::singleShot(1000, [&b] { startReply(&b); });
        return app.exec();
    }

    std::printf("chat\n");
    // Once the local backend listens (after the first frame) and the profile
    // is read, the coach's reply is scripted and the chat screen opens.
    const auto open = std::make_shared<std::function<void()>>();
    *open = [&b, open] {
        const auto *user = b.runtime->controllers().users.user;
        BackendServer *backend = b.runtime->backend();
        if (!backend || !user || !user->userModel()) {
            QTimer::singleShot(50, *open);
            return;
        }
        // The reply is held open while the bench sends its pieces.
        BackendRouteOptions options;
        options.token = BackendTokenIn::BearerHeader;
        options.userField.clear();
        backend->addStreamRoute(
            QStringLiteral("/chat"),
            [&b](BackendCall, BackendStream *stream) -> QCoro::Task<void> {
                b.feed.stream = stream;
                b.feed.open = std::make_unique<QObject>();
                auto ended = qCoro(b.feed.open.get(), &QObject::destroyed);
                co_await ended;
                b.feed.stream = nullptr;
            },
            options);
        b.runtime->openRoute(QStringLiteral("chat"));
        QTimer::singleShot(1500, [&b] { startReply(&b); });
    };
    QTimer::singleShot(500, *open);
    return app.exec();
}
