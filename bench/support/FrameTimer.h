#pragma once

// A change timed to the frame that shows it: the clock starts just before the
// change is made (the tap delivered, the date set) and stops at frameSwapped of
// the first frame after which `shown` holds. Layout, the change's queued work
// and any frame drawn before the view caught up are all inside the figure.
// The wait for a frame is not idle time here: the offscreen software loop
// draws as soon as a frame is asked for.

#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>

#include <functional>

namespace bench {

class FrameTimer : public QObject
{
public:
    using Report = std::function<void(double ms)>;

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
        change();
        m_window->update();
    }

private:
    void swapped()
    {
        if (!m_report) return;
        if (m_shown && !m_shown()) {
            m_window->update(); // the view has not caught up: the next frame may show it
            return;
        }
        const double ms = (m_clock.nsecsElapsed() - m_start) / 1e6;
        Report report = std::move(m_report);
        m_report = nullptr;
        m_shown = nullptr;
        report(ms);
    }

    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    qint64 m_start = 0;
    Report m_report;
    std::function<bool()> m_shown;
};

} // namespace bench
