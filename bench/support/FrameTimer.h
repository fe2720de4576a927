#pragma once

// A change timed to the frame that shows it: the clock starts just before the
// change is made (the tap delivered, the date set) and stops at frameSwapped of
// the first frame after which `shown` holds. Layout, the change's queued work,
// the wait for the ticks of what the change set moving (an animated scroll)
// and any frame drawn before the view caught up are all inside the figure,
// reported twice: wall milliseconds and the UI thread's CPU milliseconds over
// the same span (the software loop draws on the UI thread, so drawing counts).
//
// The offscreen platform does not draw as soon as a frame is asked for: Qt
// 6.4 starts a timer of QT_QPA_UPDATE_IDLE_TIME ms (5 by default) and draws
// when it fires, so a cheap change would read as that timer. A frame
// benchmark calls drawAtOnce() first in main, before the application is made
// (the value is read once, at the first frame asked for); a value set in the
// environment is kept (QT_QPA_UPDATE_IDLE_TIME=5 shows the timer's share).

#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace bench {

inline void drawAtOnce()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")) qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One line for the whole-process benchmarks (support/Spawn.h reads it):
// "NAME WALL cpu CPU[ TAG]".
inline void printFrame(const char *name, double ms, double cpuMs, const char *tag = nullptr)
{
    std::printf("%s %.3f cpu %.3f%s%s\n", name, ms, cpuMs, tag ? " " : "", tag ? tag : "");
    std::fflush(stdout);
}

class FrameTimer : public QObject
{
public:
    // Wall and UI-thread CPU milliseconds from the change to the frame that shows it.
    using Report = std::function<void(double ms, double cpuMs)>;

    explicit FrameTimer(QQuickWindow *window) : QObject(window), m_window(window)
    {
        m_clock.start();
        connect(window, &QQuickWindow::frameSwapped, this, &FrameTimer::swapped, Qt::DirectConnection);
    }

    bool busy() const { return bool(m_report); }

    // Makes `change` and reports the milliseconds to the frame that shows it.
    // Without `shown`, the first frame swapped after the change shows it.
    void time(const std::function<void()> &change, Report report, std::function<bool()> shown = {})
    {
        m_shown = std::move(shown);
        m_report = std::move(report);
        m_start = m_clock.nsecsElapsed();
        m_startCpu = threadCpuMs();
        change();
        m_window->update();
    }

private:
    void swapped()
    {
        if (!m_report) return;
        const double ms = (m_clock.nsecsElapsed() - m_start) / 1e6, cpu = threadCpuMs() - m_startCpu;
        if (m_shown && !m_shown()) {
            // The view has not caught up. What it still has to do asks for
            // its own frames (an animation's tick, a loader's item); a frame
            // asked for here at once would spin the loop drawing nothing new
            // and count that into the change. Only in case nothing asks is
            // one asked for a little later.
            QTimer::singleShot(16, this, [this] {
                if (m_report) m_window->update();
            });
            return;
        }
        Report report = std::move(m_report);
        m_report = nullptr;
        m_shown = nullptr;
        report(ms, cpu);
    }

    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    qint64 m_start = 0;
    double m_startCpu = 0;
    Report m_report;
    std::function<bool()> m_shown;
};

// Runs `then` once the window's first frame is drawn and the start's own
// work has settled (1.5 s), after printing "app-ready" for the driver that
// spawned this program.
inline void afterFirstFrame(QQuickWindow *window, std::function<void()> then)
{
    auto started = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (*started) return;
        *started = true;
        std::printf("app-ready\n");
        std::fflush(stdout);
        QTimer::singleShot(1500, window, then);
    });
}

} // namespace bench
