// The coach's reply bubble streaming in, timed per piece to the frame that
// shows it: the bubble the chat screen uses for a streaming reply, in a
// phone-sized window, fed replies of 1, 5, 10 and 20 KB a few words at a time.
//   bench_reply_frames DIR [bubble|plain] [KB...]
// `plain` is the floor: the same pieces appended to one plain Text in the
// same place. Prints per size the median, p95 and max ms per piece, the
// frames over 16.7 ms and the whole stream's ms; then the same of the time
// from one piece's frame to the next one's ("gap": with the work done right
// after a frame, such as a card made a section a frame) and of the UI
// thread's CPU time over that gap ("cpu": what the piece cost us, less the
// wait for the frame's turn and other programs' share of a loaded machine).
// REPLY_FRAMES_SLOW=N logs each piece over 16.7 ms or over N ms of CPU (8
// when N is not a number): where in the reply it came, its CPU ms and its text.

#include "AppRuntime.h"
#include "ReplyText.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The view sits over the app's first page, its growing end kept in sight as
// the chat list follows a streaming reply. The text is set on the view that
// shows it, as the chat list's binding to the screen's state sets it (a
// string property of the harness in between would add a script copy of the
// whole reply at every piece, which the app does not make).
const char *kBubble = R"(
import QtQuick
import Nalvo
Rectangle {
    color: Theme.background
    clip: true
    StreamingAssistantBubble {
        objectName: "shown"
        x: 16; width: parent.width - 32
        y: Math.min(16, parent.height - height - 16)
        threadId: "bench"
    }
}
)";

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

struct Run {
    bench::FrameTimer *timer;
    QObject *view; // what shows the text
    std::vector<int> sizes;
    size_t size = 0;
    QStringList pieces;
    int next = 0;
    QString text;
    std::vector<double> times, gaps, cpu;
    QElapsedTimer clock;
    double lastSwapMs = 0, lastSwapCpu = 0; // at the previous piece's frame
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void report(const Run &run, std::vector<double> t, const char *what)
{
    std::sort(t.begin(), t.end());
    double total = 0;
    int over = 0;
    for (double ms : t) {
        total += ms;
        if (ms > 16.7) ++over;
    }
    const auto at = [&](double q) { return t[std::min(t.size() - 1, size_t(q * double(t.size())))]; };
    std::printf("%2d KB %-5s pieces %4zu  min %7.3f  median %7.3f  p95 %7.3f  max %7.3f  over16.7 %4d  total %9.1f\n",
                run.sizes[run.size], what, t.size(), t.front(), at(0.5), at(0.95), t.back(), over, total);
    std::fflush(stdout);
}

void report(const Run &run)
{
    report(run, run.times, "");
    report(run, run.gaps, "gap");
    report(run, run.cpu, "cpu");
}

void step(Run *run)
{
    if (run->next == run->pieces.size()) {
        report(*run);
        if (++run->size == run->sizes.size()) {
            QCoreApplication::exit(0);
            return;
        }
        run->pieces = replytext::deltas(replytext::reply(qsizetype(run->sizes[run->size]) * 1024, int(run->size)));
        run->next = 0;
        run->text.clear();
        run->times.clear();
        run->gaps.clear();
        run->cpu.clear();
        run->view->setProperty("text", QString());
        QTimer::singleShot(200, [run] { step(run); });
        return;
    }
    run->text += run->pieces.at(run->next++);
    if (run->next == 1) {
        run->lastSwapMs = run->clock.nsecsElapsed() / 1e6;
        run->lastSwapCpu = threadCpuMs();
    }
    run->timer->time([run] { run->view->setProperty("text", run->text); },
                     [run](double ms) {
                         const double nowMs = run->clock.nsecsElapsed() / 1e6, nowCpu = threadCpuMs();
                         const double cpu = nowCpu - run->lastSwapCpu;
                         run->times.push_back(ms);
                         run->gaps.push_back(nowMs - run->lastSwapMs);
                         run->cpu.push_back(cpu);
                         run->lastSwapMs = nowMs;
                         run->lastSwapCpu = nowCpu;
                         static const double slowCpu = [] {
                             bool ok = false;
                             const double n = qEnvironmentVariable("REPLY_FRAMES_SLOW").toDouble(&ok);
                             return ok ? n : 8.0;
                         }();
                         if ((ms > 16.7 || cpu > slowCpu) && qEnvironmentVariableIsSet("REPLY_FRAMES_SLOW"))
                             std::printf("  slow %.1f ms (cpu %.1f) at %lld: %s\n", ms, cpu, qlonglong(run->text.size()),
                                         qPrintable(run->pieces.at(run->next - 1).left(40).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
                         QTimer::singleShot(0, [run] { step(run); });
                     });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [bubble|plain] [KB...]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const bool plain = argc > 2 && std::strcmp(argv[2], "plain") == 0;
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1, 5, 10, 20};

    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    QQuickWindow *window = started->mainWindow();

    QQmlComponent component(started->engine());
    component.setData(plain ? kPlain : kBubble, QUrl(QStringLiteral("qrc:/bench/ReplyFrames.qml")));
    auto *view = qobject_cast<QQuickItem *>(component.create());
    if (!view) {
        std::fprintf(stderr, "status %d: %s\n", int(component.status()), qPrintable(component.errorString()));
        return 1;
    }
    view->setParentItem(window->contentItem());
    view->setZ(1000);
    view->setSize(window->contentItem()->size());

    bench::FrameTimer timer(window);
    Run run{&timer, view->findChild<QObject *>(QStringLiteral("shown")), sizes};
    run.clock.start();
    run.pieces = replytext::deltas(replytext::reply(qsizetype(sizes[0]) * 1024, 0));
    std::printf("%s\n", plain ? "plain" : "bubble");
    QTimer::singleShot(1000, [&run] { step(&run); });
    return app.exec();
}
