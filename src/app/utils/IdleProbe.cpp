/*
 * Decides by polling when a Quick window is at rest. Each check gathers pending names from
 * PendingWork, the extra source and a walk of the window's items and their non-item children, each
 * classed once per meta-object. Frames swapped between checks count as motion. After enough quiet
 * checks, or at the ceiling, settled() is emitted and the timer stops.
 */
#include "utils/IdleProbe.h"

#include "facility/PendingWork.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

enum class Kind { Other, Image, Loader, Animation };

// Classes a meta-object by the first class in its chain, itself or an ancestor, that is a Quick
// image, loader or animation base; each type is cached.
Kind kindOf(const QMetaObject *type)
{
    static QHash<const QMetaObject *, Kind> kinds;
    auto it = kinds.constFind(type);
    if (it != kinds.cend()) return *it;
    Kind kind = Kind::Other;
    for (const QMetaObject *m = type; m && kind == Kind::Other; m = m->superClass()) {
        const QByteArray name = m->className();
        if (name == "QQuickImageBase") kind = Kind::Image;
        else if (name == "QQuickLoader") kind = Kind::Loader;
        else if (name == "QQuickAbstractAnimation") kind = Kind::Animation;
    }
    kinds.insert(type, kind);
    return kind;
}

constexpr int kLoading = 2; // Image.Loading and Loader.Loading

bool runs(const QObject *animation)
{
    return animation->property("running").toBool() && !animation->property("paused").toBool();
}

bool endless(const QObject *animation)
{
    // Animation.Infinite is stored as any negative count.
    return animation->property("loops").toInt() < 0;
}

// Every item on the window's scene and the objects each item holds (its
// animations, say). Walked by the visual tree: an item placed in another
// (a loaded page, a sheet) need not be that item's QObject child.
void collect(QQuickItem *item, QList<QObject *> *out)
{
    out->append(item);
    for (QObject *o : item->children())
        if (!qobject_cast<QQuickItem *>(o)) out->append(o);
    for (QQuickItem *child : item->childItems()) collect(child, out);
}

QList<QObject *> viewObjects(QQuickWindow *window)
{
    QList<QObject *> out;
    if (!window) return out;
    for (QObject *o : window->children())
        if (!qobject_cast<QQuickItem *>(o)) out.append(o);
    collect(window->contentItem(), &out);
    return out;
}

} // namespace

IdleProbe::IdleProbe(QQuickWindow *window, Source extra, QObject *parent)
    : QObject(parent), m_window(window), m_extra(std::move(extra))
{
    // Each swapped frame is counted; check() compares the count between checks to tell whether
    // anything was drawn.
    if (window) connect(window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; });
    connect(&m_timer, &QTimer::timeout, this, &IdleProbe::check);
}

QStringList IdleProbe::pending() const
{
    QStringList names = PendingWork::pending();
    if (m_extra) names += m_extra();
    for (QObject *o : viewObjects(m_window)) {
        switch (kindOf(o->metaObject())) {
        case Kind::Image:
            if (o->property("status").toInt() == kLoading) names.append(QStringLiteral("image"));
            break;
        case Kind::Loader:
            if (o->property("status").toInt() == kLoading) names.append(QStringLiteral("loader"));
            break;
        case Kind::Animation:
            if (runs(o) && !endless(o)) names.append(QStringLiteral("animation"));
            break;
        case Kind::Other:
            break;
        }
    }
    names.sort();
    return names;
}

void IdleProbe::pauseEndlessAnimations()
{
    for (QObject *o : viewObjects(m_window))
        if (kindOf(o->metaObject()) == Kind::Animation && runs(o) && endless(o)) {
            // An animator runs on the scene graph's side, where a pause does not reach it: it stops.
            if (o->inherits("QQuickAnimator")) o->setProperty("running", false);
            else o->setProperty("paused", true);
        }
}

void IdleProbe::start(int ceilingMs, int intervalMs, int quietChecks)
{
    m_ceilingMs = ceilingMs;
    m_quietChecks = quietChecks;
    m_quiet = 0;
    // -1 matches no frame count, so the first check always counts as having drawn and the quiet
    // run starts with the second check.
    m_framesAtLastCheck = -1;
    m_waited.start();
    m_timer.start(intervalMs);
}

void IdleProbe::check()
{
    const QStringList still = pending();
    // Endless animations are paused only once everything else is idle, so they keep moving while
    // the view still loads.
    if (still.isEmpty()) pauseEndlessAnimations();
    const bool drew = m_frames != m_framesAtLastCheck;
    m_framesAtLastCheck = m_frames;
    // The run of still checks: with quietChecks 4 and a 50 ms interval, four checks in a row
    // (about 200 ms) with nothing pending, some frame ever drawn and none since the previous check
    // settle the view; anything else resets it to 0.
    m_quiet = still.isEmpty() && m_frames > 0 && !drew ? m_quiet + 1 : 0;
    const bool ceiling = m_waited.elapsed() >= m_ceilingMs;
    if (m_quiet < m_quietChecks && !ceiling) return;
    m_timer.stop();
    // ceiling is true only when the quiet run fell short, so reaching both on one check reports a
    // settled view.
    emit settled(m_quiet < m_quietChecks, still);
}
