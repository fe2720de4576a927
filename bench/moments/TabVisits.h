#pragma once

// What the tab-visit programs share (moments_app, the app; moments_floor, the
// least Qt Quick program doing the same visible work): a tap by the mouse
// events a finger makes, and a visit timed step by step. A visit is a tap on a
// tab, timed to the frame that shows its page, and the second after it; every
// event the UI thread dispatches in it is printed as a step
//     frame WALL-MS cpu CPU-MS
// after a line "window NAME" (NAME: the page visited), and the change itself
// as "shown NAME WALL-MS CPU-MS" (support/FrameTimer.h). The programs are run
// with QT_QPA_UPDATE_IDLE_TIME=0 (frames drawn as soon as asked for).

#include "support/FrameTimer.h"
#include "support/StepApp.h"

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// What QTest's own mouse functions call (as the road tests tap).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace visits {

// By the visual tree: a page a loader made is its item's child there.
inline QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

class Visitor
{
public:
    // Every visit's steps are watched for `afterMs` after its page is shown.
    Visitor(bench::StepApp &app, QQuickWindow *window, int afterMs = 1000)
        : m_app(app), m_window(window), m_clock(window), m_afterMs(afterMs)
    {
    }

    // Presses the item named `tab` at its centre, releases 60 ms later (the
    // release is the tap), waits until `shown` holds on a swapped frame and
    // `afterMs` more, then runs `done`.
    void visit(const char *page, const QString &tab, std::function<bool()> shown, std::function<void()> done)
    {
        QQuickItem *button = findIn(m_window->contentItem(), tab);
        if (!button) qFatal("no %s", qPrintable(tab));
        const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        const std::string name = page;
        std::printf("window %s\n", page);
        std::fflush(stdout);
        // Every step counts, the frames' own included: the page is drawn on this thread.
        m_app.watch([](QObject *, QEvent::Type, double ms, double cpu) { bench::printFrame("frame", ms, cpu); });
        m_timestamp += 1000; // never a double click
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        QTimer::singleShot(60, [=, this] {
            m_timestamp += 60;
            m_clock.time([=, this] { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); },
                         [=, this](double ms, double cpu) {
                             std::printf("shown %s %.3f %.3f\n", name.c_str(), ms, cpu);
                             std::fflush(stdout);
                             QTimer::singleShot(m_afterMs, [=, this] {
                                 m_app.watch({});
                                 // Out of the window, a pause before the next tap.
                                 QTimer::singleShot(300, done);
                             });
                         },
                         shown);
        });
    }

private:
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        qt_handleMouseEvent(m_window, at, m_window->mapToGlobal(at.toPoint()), buttons, Qt::LeftButton, type,
                            Qt::NoModifier, m_timestamp);
    }

    bench::StepApp &m_app;
    QQuickWindow *m_window;
    bench::FrameTimer m_clock;
    int m_afterMs;
    int m_timestamp = 1000;
};

} // namespace visits
