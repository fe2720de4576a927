#pragma once

// Whether the app has come to rest: nothing of it still loading (pictures,
// loaders, live queries before their first answer, requests in flight, what
// `extra` names) and nothing moving on screen. The screenshot mode draws
// once it has.
//
// An animation that loops for ever never ends: once nothing else is pending
// it is paused where it stands, so that the view can fall still. Moves that
// run without an Animation of their own (behaviours, transitions, a flick)
// show as frames: the view is at rest after a few checks without a frame.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QQuickWindow;

class IdleProbe : public QObject {
    Q_OBJECT
public:
    using Source = std::function<QStringList()>;

    explicit IdleProbe(QQuickWindow *window, Source extra = {}, QObject *parent = nullptr);

    // What is still loading or moving, one name per piece (sorted).
    QStringList pending() const;

    // Checks every `intervalMs`; settled() once nothing is pending and no
    // frame was drawn for `quietChecks` checks in a row after the first
    // frame, or when `ceilingMs` has passed.
    void start(int ceilingMs, int intervalMs = 50, int quietChecks = 4);
    qint64 waitedMs() const { return m_waited.elapsed(); }

signals:
    // `ceiling`: the wait ended at the ceiling; `still` is what was pending then.
    void settled(bool ceiling, const QStringList &still);

private:
    void check();
    void pauseEndlessAnimations();

    QPointer<QQuickWindow> m_window;
    Source m_extra;
    QTimer m_timer;
    QElapsedTimer m_waited;
    int m_ceilingMs = 0;
    int m_quietChecks = 0;
    int m_frames = 0;
    int m_framesAtLastCheck = -1;
    int m_quiet = 0;
};
