#pragma once

// What the scroll-step programs share (scroll_app, the app; scroll_floor, the
// least Qt Quick program doing the same): the step itself, a change timed to
// the frame that shows it, and the longest event the UI thread dispatched.
// Every figure is a line "NAME MS" (bench_scroll_steps reads them).
//
// A step moves the list's content by its pixels at once, within its bounds,
// as a finger's drag does: the offscreen platform's wheel events go to a
// flick animation, which moves the list only on later animation ticks, and a
// touchpad's begin a drag whose first move only sets where it starts. The
// programs are run with QT_QPA_UPDATE_IDLE_TIME=0: Qt 6.4's offscreen
// platform otherwise waits that many milliseconds (5) before a frame asked
// for, and a figure would be mostly that wait.

#include "support/FrameTimer.h"

#include <QGuiApplication>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace steps {

using bench::threadCpuMs;

inline void print(const char *name, double ms)
{
    std::printf("%s %.3f\n", name, ms);
    std::fflush(stdout);
}

// Moves `flickable`'s content by `pixels` (down when positive).
inline void scrollBy(QQuickItem *flickable, qreal pixels)
{
    const qreal top = flickable->property("originY").toReal();
    const qreal bottom = top + flickable->property("contentHeight").toReal() - flickable->height();
    const qreal from = flickable->property("contentY").toReal();
    flickable->setProperty("contentY", std::clamp(from + pixels, top, std::max(top, bottom)));
}

// A change timed to the swap of the first frame that shows it: wall and
// UI-thread CPU milliseconds (the software loop draws on the UI thread, so
// drawing counts).
using FrameClock = bench::FrameTimer;

// Keeps the CPU time of the longest event the loop dispatches (nested sends
// belong to the event that made them). STEPS_TRACE=MS names on stderr the
// events that took longer.
class LongestStepApp : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0) return QGuiApplication::notify(receiver, event);
        ++m_depth;
        const char *receiverClass = receiver->metaObject()->className(); // gone after a deferred delete
        const QEvent::Type type = event->type();
        const double from = threadCpuMs();
        const bool r = QGuiApplication::notify(receiver, event);
        const double ms = threadCpuMs() - from;
        --m_depth;
        m_longest = std::max(m_longest, ms);
        static const double trace = qEnvironmentVariable("STEPS_TRACE", QStringLiteral("0")).toDouble();
        if (trace > 0 && ms > trace) std::fprintf(stderr, "long step %.2f ms: event %d to %s\n", ms, int(type), receiverClass);
        return r;
    }

    // The longest since the last call.
    double takeLongest() { return std::exchange(m_longest, 0.0); }

private:
    int m_depth = 0;
    double m_longest = 0;
};

// STEPS scroll steps of `pixels` on `list`, down and back within its room,
// 10 ms apart, each reported as NAME, NAME-cpu and NAME-longest (the longest
// UI-thread event from that step to the next, rows made ahead between frames
// included), the phase as NAME-total (the UI thread's CPU over all its steps
// and between them); then `done`.
class Stepper
{
public:
    Stepper(LongestStepApp &app, FrameClock &clock) : m_app(app), m_clock(clock) {}

    void run(const char *name, QQuickItem *list, int count, std::function<void()> done)
    {
        m_name = name;
        m_list = list;
        m_left = count;
        m_done = std::move(done);
        m_direction = 1;
        m_app.takeLongest();
        m_from = threadCpuMs();
        next();
    }

private:
    void next()
    {
        if (m_left-- == 0) {
            print((m_name + "-total").c_str(), threadCpuMs() - m_from);
            m_done();
            return;
        }
        const qreal room = m_list->property("contentHeight").toReal() - m_list->height();
        const qreal from = m_list->property("contentY").toReal();
        // Down the list and back (a list view's content may start above 0).
        const qreal down = from - m_list->property("originY").toReal();
        if ((m_direction > 0 && down + 240 > room) || (m_direction < 0 && down < 240)) m_direction = -m_direction;
        QQuickItem *list = m_list;
        m_clock.time([list, pixels = 120 * m_direction] { scrollBy(list, pixels); },
                     [this](double ms, double cpu) {
                         print(m_name.c_str(), ms);
                         print((m_name + "-cpu").c_str(), cpu);
                         QTimer::singleShot(10, [this] {
                             print((m_name + "-longest").c_str(), m_app.takeLongest());
                             next();
                         });
                     },
                     [list, from] { return list->property("contentY").toReal() != from; });
    }

    LongestStepApp &m_app;
    FrameClock &m_clock;
    std::string m_name;
    QQuickItem *m_list = nullptr;
    int m_left = 0;
    qreal m_direction = 1;
    double m_from = 0;
    std::function<void()> m_done;
};

} // namespace steps
