#pragma once

// Every event the UI thread's loop dispatches while recording, timed by the
// thread's own CPU clock and by the wall clock (nested sends belong to the
// event that made them). Steps the frame clock makes (animation ticks, frame
// requests) are marked: they come and go with the wait, not with the work.
// Printed at the end, one line a step:
//     frame CPU-MS wall WALL-MS [tick]
// (bench::spawn reads the first figure as the step's.) With STEP_DETAIL set,
// each line also names the event's type and its receiver's class.

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

class StepClockApp : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    // Ticks are told apart by this window's frame requests.
    void setWindow(QQuickWindow *window) { m_window = window; }
    // A step that starts the recording is kept, one that stops it is not.
    void startRecording() { m_recording = true; }
    void stopRecording() { m_recording = false; }
    bool recording() const { return m_recording; }
    // Runs after every step the loop dispatches, before it is kept or not.
    std::function<void()> afterStep;

    void print() const
    {
        for (const Step &s : m_steps) {
            if (m_detail) std::printf("frame %.3f wall %.3f event %d %s%s\n", s.cpuMs, s.wallMs, s.type, s.receiver,
                                      s.tick ? " tick" : "");
            else std::printf("frame %.3f wall %.3f%s\n", s.cpuMs, s.wallMs, s.tick ? " tick" : "");
        }
        std::fflush(stdout);
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0) return QGuiApplication::notify(receiver, event);
        // Read before the event is handled: it may delete the receiver.
        const bool tick = event->type() == QEvent::Timer
                          && (receiver == m_window || qobject_cast<QAnimationDriver *>(receiver));
        const char *className = m_detail && receiver ? receiver->metaObject()->className() : "";
        ++m_depth;
        const double cpu = threadCpuMs();
        const qint64 start = m_wall.nsecsElapsed();
        const bool r = QGuiApplication::notify(receiver, event);
        const Step step{threadCpuMs() - cpu, (m_wall.nsecsElapsed() - start) / 1e6, tick, int(event->type()), className};
        --m_depth;
        if (afterStep) afterStep();
        if (m_recording) m_steps.push_back(step);
        return r;
    }

private:
    struct Step {
        double cpuMs, wallMs;
        bool tick;
        int type;
        const char *receiver;
    };
    const bool m_detail = qEnvironmentVariableIsSet("STEP_DETAIL");
    QPointer<QQuickWindow> m_window;
    QElapsedTimer m_wall = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    std::vector<Step> m_steps;
    int m_depth = 0;
    bool m_recording = false;
};

} // namespace bench
