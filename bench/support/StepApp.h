#pragma once

// Every event the UI thread's loop dispatches, timed while a watcher is set:
// the wall and the thread's CPU milliseconds of each (nested sends belong to
// the event that made them). A step over 16.7 ms of wall is a frame the user
// waited for, whether the thread worked or was blocked (a disk write); the
// CPU beside it tells which, and what another program's share of a loaded
// machine added.

#include "support/FrameTimer.h"

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <functional>

namespace bench {

class StepApp : public QGuiApplication
{
public:
    // `receiver` is gone after a DeferredDelete: compare it, read it only for other types.
    using Step = std::function<void(QObject *receiver, QEvent::Type type, double ms, double cpuMs)>;
    using QGuiApplication::QGuiApplication;

    // Times every event from now on (none once cleared); `step` runs after each.
    void watch(Step step)
    {
        m_step = std::move(step);
        m_clock.start();
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_step || m_depth > 0) {
            ++m_depth;
            const bool r = QGuiApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        const QEvent::Type type = event->type();
        ++m_depth;
        const qint64 start = m_clock.nsecsElapsed();
        const double startCpu = threadCpuMs();
        const bool r = QGuiApplication::notify(receiver, event);
        const double ms = (m_clock.nsecsElapsed() - start) / 1e6, cpu = threadCpuMs() - startCpu;
        --m_depth;
        if (m_step) {
            const Step step = m_step; // it may clear itself
            step(receiver, type, ms, cpu);
        }
        return r;
    }

private:
    Step m_step;
    QElapsedTimer m_clock;
    int m_depth = 0;
};

// A step of the frame clock rather than of the work: a frame asked for (its
// timer, in which the frame is drawn) or an animation tick.
inline bool isFrameClockStep(QObject *receiver, QEvent::Type type, const QObject *window)
{
    return type == QEvent::Timer && (receiver == window || qobject_cast<QAnimationDriver *>(receiver));
}

} // namespace bench
