/*
 * Drives the app's QML window the way a finger would, for road tests. start launches the app on a
 * fresh test ground with a scenario written beside the data folder, and stop or the destructor
 * tears it down; every finder and gesture needs a running window. Finders walk the shown item tree
 * in painting order, so the last match is the topmost one. Gestures feed synthetic mouse events
 * stamped from m_timestamp, which only grows, so each press lands well apart from the previous
 * one. Before a tap, scrollIntoView drags the enclosing Flickables until nothing else would take
 * the press.
 */
#include "support/RoadKit.h"

#include "support/TestGround.h"

#include "NelvoAppState.h"
#include "Scenario.h"
#include "backend/BackendServer.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QWheelEvent>
#include <QtTest>

// What QTest's own mouse functions call; used directly so that a road can
// give its events realistic time stamps (a drag that rests before its
// release is a drag, not a throw).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// An item counts as shown only when it and every ancestor are visible with opacity above 0.01, and
// it has a positive width and height.
bool shown(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0.01) return false;
    return item->width() > 0 && item->height() > 0;
}

// The item's children in painting order (stable by z).
QList<QQuickItem *> paintOrder(const QQuickItem *item)
{
    // A stable sort keeps declaration order among siblings with equal z, so later siblings still
    // come after earlier ones, as they are painted.
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// Depth-first, each parent before its children, in painting order, so a later visit paints above
// an earlier one; a hidden or near-transparent item cuts off its whole subtree.
void walk(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    if (!item || !item->isVisible() || item->opacity() <= 0.01) return;
    visit(item);
    for (QQuickItem *child : paintOrder(item)) walk(child, visit);
}

QString textOf(const QQuickItem *item)
{
    const QVariant text = item->property("text");
    // Only a string-typed "text" property counts; an item without one, or with a text of another
    // type, gives an empty string.
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

bool isFlickable(const QQuickItem *item)
{
    // Matched by class name, so any subclass of QQuickFlickable, such as a ListView, counts as
    // well.
    return item->inherits("QQuickFlickable");
}

bool related(const QQuickItem *a, const QQuickItem *b)
{
    // True when either item is the other or one of its ancestors.
    for (const QQuickItem *i = a; i; i = i->parentItem())
        if (i == b) return true;
    for (const QQuickItem *i = b; i; i = i->parentItem())
        if (i == a) return true;
    return false;
}

// The topmost shown item at a scene point that takes presses (a mouse area,
// a Flickable, a control), as a press there would find it: what a clipping
// item cuts off (a list's rows scrolled under a bar) takes none there.
QQuickItem *pressTarget(QQuickItem *item, QPointF scene)
{
    if (!item || !item->isVisible() || item->opacity() <= 0.01) return nullptr;
    const QPointF p = item->mapFromScene(scene);
    // A clipping item that does not contain the point hides its whole subtree from the press,
    // however far the children reach.
    if (item->clip() && !item->contains(p)) return nullptr;
    QQuickItem *found = item->isEnabled() && item->acceptedMouseButtons() != Qt::NoButton && item->contains(p) ? item : nullptr;
    // Children are visited in painting order and each hit replaces the last one, so the topmost
    // match wins over the parent and earlier siblings.
    for (QQuickItem *child : paintOrder(item))
        if (QQuickItem *above = pressTarget(child, scene)) found = above;
    return found;
}

} // namespace

RoadKit::RoadKit() = default;

RoadKit::~RoadKit()
{
    // Tears the app down and removes the data folder, so neither outlives the kit.
    stop();
}

bool RoadKit::start(const QJsonObject &scenario, const QString &lang, const QString &theme)
{
    // Stops any earlier run first, so start can be called again to begin anew.
    stop();
    m_dir = freshTestGround();
    // Set before the launch so the app starts with them: "ar" gives ar_SA and any other language
    // en_US; only "dark" turns dark mode on.
    LightStore::instance()->setValue(QStringLiteral("language_code"),
                                     lang == QLatin1String("ar") ? QStringLiteral("ar_SA") : QStringLiteral("en_US"));
    LightStore::instance()->setValue(QStringLiteral("is_dark_mode"), theme == QLatin1String("dark"));
    // The scenario file lies beside the data folder, not in it.
    const QString file = m_dir->path() + QStringLiteral(".scenario.json");
    // QSaveFile only replaces the file on commit; a failed open or commit returns false before
    // anything is launched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QJsonDocument(scenario).toJson());
    if (!out.commit()) return false;
    const bool ok = launch(file);
    // Removed whether or not the launch worked, since launch has already loaded the scenario.
    QFile::remove(file);
    return ok;
}

bool RoadKit::startHome(const QJsonObject &scenario, const QString &lang, const QString &theme)
{
    // Short-circuits: the welcome is only waved away once the start has succeeded.
    return start(scenario, lang, theme) && waveAwayWelcome();
}

bool RoadKit::waveAwayWelcome()
{
    // Taps the dismiss button found by its translated text, then waits until the navigator holds
    // no routes.
    return tap(tr(QStringLiteral("guide.welcome.dismiss"))) && waitUntil([this] { return routes() == 0; });
}

bool RoadKit::launch(const QString &scenarioFile)
{
    Scenario scenario;
    QString error;
    // An empty file name, as restart passes, skips the scenario altogether; with one,
    // applyBeforeStart runs before the runtime exists and applyAfterStart only once the backend is
    // up.
    if (!scenarioFile.isEmpty()) {
        if (!scenario.load(scenarioFile, &error)) {
            qWarning().noquote() << error;
            return false;
        }
        scenario.applyBeforeStart();
    }
    m_runtime = std::make_unique<AppRuntime>(AppRuntime::Options{m_dir->path(), false});
    if (!m_runtime->start(&error)) {
        qWarning().noquote() << "the app did not start:" << error;
        return false;
    }
    QQuickWindow *w = window();
    // A fixed window size keeps layouts and scroll distances the same on every run.
    w->resize(390, 844);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return false;
    // The optional hook runs once the window is exposed, before the wait for the backend.
    if (afterStart) afterStart();
    // The backend starts after the first frame; scenarios may script it.
    if (!waitUntil([this] { return m_runtime->backend() != nullptr; })) return false;
    if (!scenarioFile.isEmpty() && !scenario.applyAfterStart(*m_runtime, &error)) {
        qWarning().noquote() << "scenario:" << error;
        return false;
    }
    w->requestActivate();
    return true;
}

bool RoadKit::restart()
{
    // Only possible after a start: it relaunches on the same data folder, unlike stop, which
    // deletes it.
    if (!m_dir) return false;
    m_runtime.reset();
    clearTestGround();
    // The device stores are read again from their files, as a new process would.
    LightStore::resetForTests();
    PreferencesStore::resetForTests();
    DataDir::set(m_dir->path());
    return launch({});
}

void RoadKit::stop()
{
    // Nothing to do when nothing was started, so the destructor after an explicit stop is
    // harmless.
    if (!m_runtime && !m_dir) return;
    // The runtime goes before the test ground and its folder, so the app is gone before its files
    // are.
    m_runtime.reset();
    clearTestGround();
    m_dir.reset();
    Clock::reset();
}

void RoadKit::leaveAndReturn()
{
    // Both states are set within the same call, with no event processing between them.
    AppLifecycle::instance()->setState(AppLifecycle::Paused);
    AppLifecycle::instance()->setState(AppLifecycle::Resumed);
}

QJsonObject RoadKit::scenario(const QString &fileName)
{
    const QDir dir(QStringLiteral(NALVO_SCENARIO_DIR));
    QFile f(dir.filePath(fileName));
    // A missing scenario file aborts the whole test run; text that is not a JSON object gives an
    // empty object.
    if (!f.open(QIODevice::ReadOnly)) qFatal("no scenario %s", qPrintable(fileName));
    QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
    const QString fixtures = QStringLiteral("camera_fixtures");
    // A relative camera_fixtures entry is turned into an absolute path under the scenario folder,
    // so it no longer depends on the working directory.
    if (json.contains(fixtures)) json[fixtures] = dir.absoluteFilePath(json.value(fixtures).toString());
    return json;
}

QQuickWindow *RoadKit::window() const
{
    // Null before start and after stop; the gestures below use it without checking.
    return m_runtime ? m_runtime->mainWindow() : nullptr;
}

QString RoadKit::dataDir() const
{
    return m_dir ? m_dir->path() : QString();
}

QList<QQuickItem *> RoadKit::findAll(const QString &name) const
{
    QList<QQuickItem *> byName, byText;
    QQuickWindow *w = window();
    if (!w) return {};
    const QRectF screen(0, 0, w->width(), w->height());
    walk(w->contentItem(), [&](QQuickItem *item) {
        if (item->width() <= 0 || item->height() <= 0) return;
        // Only items with a positive size whose scene rectangle meets the window count; items
        // scrolled wholly off screen are left out.
        if (!screen.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))) return;
        if (item->objectName() == name) byName << item;
        else if (textOf(item) == name) byText << item;
    });
    // Any match by objectName outranks every match by text; text matches are returned only when no
    // name matched.
    return byName.isEmpty() ? byText : byName;
}

QQuickItem *RoadKit::find(const QString &name) const
{
    const QList<QQuickItem *> all = findAll(name);
    // The last item in painting order is the topmost, for example a sheet's button above a page's
    // button with the same label.
    return all.isEmpty() ? nullptr : all.constLast();
}

QQuickItem *RoadKit::findAnywhere(const QString &name) const
{
    // Unlike find, there is no on-screen check, so an item scrolled out of view is still found; a
    // name match again wins over a text match.
    QQuickItem *byName = nullptr, *byText = nullptr;
    if (QQuickWindow *w = window())
        walk(w->contentItem(), [&](QQuickItem *item) {
            if (item->width() <= 0 || item->height() <= 0) return;
            if (item->objectName() == name) byName = item;
            else if (textOf(item) == name) byText = item;
        });
    return byName ? byName : byText;
}

QQuickItem *RoadKit::within(QQuickItem *root, const QString &name)
{
    // Depth-first in child order rather than painting order, with no size or opacity check; root
    // itself is tried first and the first match is returned.
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName() == name || textOf(root) == name) return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = within(child, name)) return found;
    return nullptr;
}

QQuickItem *RoadKit::findContaining(const QString &part) const
{
    QQuickItem *found = nullptr;
    if (QQuickWindow *w = window())
        walk(w->contentItem(), [&](QQuickItem *item) {
            // Keeps the last match in painting order; an empty part matches any walked item of
            // positive width.
            if (item->width() > 0 && textOf(item).contains(part)) found = item;
        });
    return found;
}

bool RoadKit::waitUntil(const std::function<bool()> &condition, int ms) const
{
    return QTest::qWaitFor(condition, ms);
}

QQuickItem *RoadKit::waitFor(const QString &name, int ms) const
{
    QQuickItem *found = nullptr;
    // The assignment inside the condition keeps the last lookup, which is null on a timeout.
    waitUntil([&] { return (found = find(name)) != nullptr; }, ms);
    return found;
}

bool RoadKit::waitGone(const QString &name, int ms) const
{
    return waitUntil([&] { return find(name) == nullptr; }, ms);
}

QStringList RoadKit::shownTexts() const
{
    QStringList texts;
    if (QQuickWindow *w = window())
        walk(w->contentItem(), [&](QQuickItem *item) {
            const QString t = textOf(item);
            // Whitespace is collapsed so multi-line labels compare as one line; items outside the
            // window are still listed.
            if (!t.isEmpty() && item->width() > 0) texts << t.simplified();
        });
    return texts;
}

QPointF RoadKit::scenePoint(QQuickItem *item, QPointF at) const
{
    return item->mapToScene(at);
}

void RoadKit::mouse(QEvent::Type type, QPointF scene, Qt::MouseButtons buttons, Qt::MouseButton button)
{
    QQuickWindow *w = window();
    // The event time is m_timestamp rather than the clock, so gestures can set their own pace.
    qt_handleMouseEvent(w, scene, w->mapToGlobal(scene.toPoint()), buttons, button, type, Qt::NoModifier,
                        int(m_timestamp));
    // Keeps QTest's own mouse helpers stamping after these events rather than before them.
    QTest::lastMouseTimestamp = int(m_timestamp);
}

bool RoadKit::tap(QQuickItem *item)
{
    if (!item) return false;
    return tap(item, QPointF(item->width() / 2, item->height() / 2));
}

bool RoadKit::tap(QQuickItem *item, QPointF at)
{
    if (!item || !window()) return false;
    // A point of an item over the whole window (a sheet's barrier) may be
    // free to press while its centre lies under something else: there is
    // nothing to scroll then.
    const QPointF early = scenePoint(item, at);
    const QRectF whole(0, 0, window()->width(), window()->height());
    // A tap needs no scrolling only when the item has settled, covers the whole window and the
    // point lies in the window.
    bool free = settle(item) && item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).contains(whole)
                && whole.contains(early);
    if (free) {
        const QQuickItem *target = pressTarget(window()->contentItem(), early);
        while (target && target != item) target = target->parentItem();
        free = target == item;
    }
    if (!free && !scrollIntoView(item)) return false;
    // Taken again after any scrolling, which moves the item.
    const QPointF p = scenePoint(item, at);
    // Far from the last tap in time, so that two taps never make a double click.
    m_timestamp += 1000;
    m_lastPress = m_timestamp;
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // The release comes 60 ms after the press, each tap 1000 ms after the last event.
    m_timestamp += 60;
    mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    return true;
}

void RoadKit::tapNow(QQuickItem *item)
{
    const QPointF p = scenePoint(item, QPointF(item->width() / 2, item->height() / 2));
    m_timestamp += 1000;
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    m_timestamp += 60;
    mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
}

void RoadKit::tapAgain(QPointF scene, int afterMs)
{
    // The press comes no sooner than afterMs after the last press: with m_lastPress 5000,
    // m_timestamp 5060 and afterMs 300, it lands at 5300 and the release at 5360.
    m_timestamp = qMax(m_timestamp, m_lastPress + afterMs);
    m_lastPress = m_timestamp;
    mouse(QEvent::MouseButtonPress, scene, Qt::LeftButton, Qt::LeftButton);
    m_timestamp += 60;
    mouse(QEvent::MouseButtonRelease, scene, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
}

bool RoadKit::tap(const QString &name, int ms)
{
    return tap(waitFor(name, ms));
}

void RoadKit::drag(QQuickItem *item, QPointF delta, int steps)
{
    drag(scenePoint(item, QPointF(item->width() / 2, item->height() / 2)), delta, steps);
}

void RoadKit::drag(QPointF from, QPointF delta, int steps)
{

    m_timestamp += 1000;
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        m_timestamp += 16;
        mouse(QEvent::MouseMove, from + delta * (qreal(i) / steps), Qt::LeftButton, Qt::NoButton);
    }
    // At rest before the release: no throw.
    m_timestamp += 400;
    // The final point is sent again after a 400 ms rest so the release carries no speed.
    mouse(QEvent::MouseMove, from + delta, Qt::LeftButton, Qt::NoButton);
    m_timestamp += 16;
    mouse(QEvent::MouseButtonRelease, from + delta, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void RoadKit::swipe(QQuickItem *item, qreal dx)
{
    const QPointF from = scenePoint(item, QPointF(item->width() / 2, item->height() / 2));
    m_timestamp += 1000;
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        m_timestamp += 12;
        mouse(QEvent::MouseMove, from + QPointF(dx * i / steps, 0), Qt::LeftButton, Qt::NoButton);
    }
    m_timestamp += 12;
    mouse(QEvent::MouseButtonRelease, from + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void RoadKit::wheel(QPointF scene, int notches)
{
    QQuickWindow *w = window();
    // Each notch is one 120-unit step: a negative count gives +120 and a positive one -120.
    const QPoint angle(0, notches < 0 ? 120 : -120);
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent event(scene, QPointF(w->mapToGlobal(scene.toPoint())), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        m_timestamp += 80;
        // Notches are 80 ms apart and each is delivered and processed before the next.
        event.setTimestamp(m_timestamp);
        QCoreApplication::sendEvent(w, &event);
        QCoreApplication::processEvents();
    }
}

bool RoadKit::settle(QQuickItem *item) const
{
    // Still for a few checks in a row: a sheet or page has ended its entry.
    // An item that goes meanwhile (a streamed row replaced) has not settled.
    const QPointer<QQuickItem> guard(item);
    QRectF last;
    int still = 0;
    return waitUntil([&] {
        // Ends the wait once the item is gone, but the guard check after it then makes settle
        // return false.
        if (!guard) return true;
        const QRectF now = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The first check compares against an empty rectangle, so a settled item needs four checks
        // in a row, three of them unchanged, about 16 ms apart, within 5000 ms.
        still = now == last ? still + 1 : 0;
        last = now;
        if (still < 3) QTest::qWait(16);
        return still >= 3;
    }, 5000) && guard;
}

bool RoadKit::scrollIntoView(QQuickItem *item)
{
    QQuickWindow *w = window();
    if (!w || !item) return false;
    const QPointer<QQuickItem> guard(item);
    if (!settle(item)) return false;
    // At most 40 drags; a deleted item stops the loop.
    for (int attempt = 0; attempt < 40 && guard; ++attempt) {
        // What is visible of the item: the window cut by every Flickable around it.
        QList<QQuickItem *> flicks;
        QRectF view(0, 0, w->width(), w->height());
        // Ancestors are gathered from the item upward, so flicks holds the nearest Flickable
        // first.
        for (QQuickItem *i = item->parentItem(); i; i = i->parentItem())
            if (isFlickable(i)) {
                flicks << i;
                view = view.intersected(i->mapRectToScene(QRectF(0, 0, i->width(), i->height())));
            }
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Another item over part of it (a floating bar) takes a finger's
        // press at its centre: the view ends at that item's edge.
        if (view.contains(rect.center())) {
            QQuickItem *cover = pressTarget(w->contentItem(), rect.center());
            const QRectF c = cover ? cover->mapRectToScene(QRectF(0, 0, cover->width(), cover->height())) : QRectF();
            if (cover && !related(cover, item) && !c.contains(rect)) {
                // The view is cut at the cover's edge on its side: a cover below the view's centre
                // lowers the bottom to its top, any other raises the top to its bottom.
                if (c.center().y() > view.center().y()) view.setBottom(qMin(view.bottom(), c.top()));
                else view.setTop(qMax(view.top(), c.bottom()));
            }
        }
        // Its centre inside the view is enough for a tap; a tall item cannot fit.
        const bool inside = view.contains(rect.center())
                            && (rect.height() > view.height() || (rect.top() >= view.top() - 0.5 && rect.bottom() <= view.bottom() + 0.5));
        if (inside) return true;
        // A drag of at most a third of the view towards the item, from the
        // view's middle, on the nearest Flickable that moves that way.
        const qreal limit = view.height() / 3;
        qreal dx = 0, dy = 0;
        // A negative dy is a finger moving up, which brings lower content into view; the 24 px
        // margin leaves a gap, e.g. view bottom 600, limit 200, item bottom 700 gives dy =
        // -min(200, 124) = -124.
        if (rect.bottom() > view.bottom()) dy = -qMin(limit, rect.bottom() - view.bottom() + 24);
        else if (rect.top() < view.top()) dy = qMin(limit, view.top() - rect.top() + 24);
        else if (rect.center().x() > view.right()) dx = -qMin(view.width() / 3, rect.center().x() - view.center().x());
        else if (rect.center().x() < view.left()) dx = qMin(view.width() / 3, view.center().x() - rect.center().x());
        QQuickItem *flick = nullptr;
        for (QQuickItem *f : flicks) {
            // A Flickable qualifies only when its content exceeds its size by more than a pixel in
            // the drag's direction.
            const bool moves = dy != 0 ? f->property("contentHeight").toReal() > f->height() + 1
                                       : f->property("contentWidth").toReal() > f->width() + 1;
            if (moves) { flick = f; break; }
        }
        // No Flickable that can move, or nothing left visible, means the item cannot be brought
        // into view.
        if (!flick || view.isEmpty()) return false;
        // contentX and contentY are summed so one comparison covers either direction.
        const qreal before = flick->property("contentY").toReal() + flick->property("contentX").toReal();
        drag(view.center(), QPointF(dx, dy), 12);
        waitUntil([flick] { return !flick->property("moving").toBool(); }, 3000);
        settle(item);
        if (!guard) return false;
        const qreal after = flick->property("contentY").toReal() + flick->property("contentX").toReal();
        // A drag that moved nothing means the Flickable is at its end, so further attempts would
        // repeat it.
        if (qFuzzyCompare(before + 1, after + 1)) return false; // at its end
    }
    return false;
}

QQuickItem *RoadKit::scrollUntil(QQuickItem *flick, const std::function<QQuickItem *()> &found, int ms)
{
    QQuickWindow *w = window();
    if (!w || !flick) return nullptr;
    QElapsedTimer clock;
    clock.start();
    // Only vertical scrolling; a finger moving up runs towards the end of the content.
    qreal direction = -1; // a finger moving up: on towards the end
    while (true) {
        // found is tried before each drag and before the deadline check, so a match already
        // present returns at once.
        if (QQuickItem *item = found()) return item;
        if (clock.elapsed() > ms) return nullptr;
        const QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height())).intersected(QRectF(0, 0, w->width(), w->height()));
        const qreal before = flick->property("contentY").toReal();
        // Drags a third of the visible height, but only when the content is taller than the
        // Flickable.
        if (!view.isEmpty() && flick->property("contentHeight").toReal() > flick->height() + 1) {
            drag(view.center(), QPointF(0, direction * view.height() / 3), 12);
            waitUntil([flick] { return !flick->property("moving").toBool(); }, 3000);
        }
        // An unchanged contentY, whether after a drag or because nothing could be dragged, turns
        // the direction and gives found another 200 ms; this repeats until ms have passed.
        if (qFuzzyCompare(before + 1, flick->property("contentY").toReal() + 1)) {
            // At an end, or nothing to scroll yet: turn, and let rows arrive.
            direction = -direction;
            waitUntil([&] { return found() != nullptr; }, 200);
        }
    }
}

void RoadKit::type(const QString &text)
{
    // One press and release per character, carrying its text (any script).
    for (const QChar c : text) {
        // A character outside ASCII is sent as Qt::Key_unknown, still carrying its text, so any
        // script can be typed.
        const Qt::Key k = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window(), k, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window(), k, QString(c), Qt::NoModifier);
    }
}

void RoadKit::key(int k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(window(), Qt::Key(k), mods);
}

QQuickItem *RoadKit::focused() const
{
    QQuickWindow *w = window();
    return w ? w->activeFocusItem() : nullptr;
}

int RoadKit::routes() const
{
    // The navigator's row count; 0 is what waveAwayWelcome waits for.
    return Navigator::instance()->rowCount();
}

QString RoadKit::tr(const QString &key)
{
    return AppTranslations::tr(key);
}

QString RoadKit::capture(const QString &name) const
{
    QQuickWindow *w = window();
    if (!w) return {};
    // Written to the temporary folder as road-<name>.png, replacing an earlier capture with the
    // same name.
    const QString path = QDir::temp().filePath(QStringLiteral("road-%1.png").arg(name));
    w->grabWindow().save(path);
    return path;
}
