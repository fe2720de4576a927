#pragma once

// The whole app on a fresh local cloud, in its real phone-sized window,
// driven only the way a finger and a keyboard drive it: presses, moves and
// releases at an item's place on screen, and key presses to whatever has
// focus. A road test starts where a user starts, walks by input events and
// waits on what the screen then shows; it never calls a screen's logic in
// place of a tap.

#include "AppRuntime.h"

#include <QEvent>
#include <QJsonObject>
#include <QPointF>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

class RoadKit {
public:
    RoadKit();
    ~RoadKit();
    RoadKit(const RoadKit &) = delete;
    RoadKit &operator=(const RoadKit &) = delete;

    // Starts the app in a new data folder. `scenario` is a screenshot
    // scenario (accounts, documents, "signIn", "clock", ...: see Scenario.h);
    // `lang` "en" or "ar", `theme` "light" or "dark". False (with a test
    // failure message printed) when the app cannot start.
    bool start(const QJsonObject &scenario = {}, const QString &lang = QStringLiteral("en"),
               const QString &theme = QStringLiteral("light"));
    // A returning user's home: start() and the guide's welcome sheet, which
    // greets each account once on a phone, waved away by its own button.
    bool startHome(const QJsonObject &scenario, const QString &lang = QStringLiteral("en"),
                   const QString &theme = QStringLiteral("light"));
    bool waveAwayWelcome();
    // Ends the app as a process end would, keeping the data folder, and
    // starts it again on the same folder: what was stored must show again.
    bool restart();
    void stop();
    // The user switches to another app and back: the app goes to the
    // background and returns to the front, as the platform reports it.
    void leaveAndReturn();
    // A scenario of the source tree's scenarios/ folder, its camera frames'
    // folder made absolute.
    static QJsonObject scenario(const QString &fileName);

    // Run each time the app has started, before the scenario's steps: what
    // a test adds to the app as the runner would (its screenshot routes).
    std::function<void()> afterStart;

    AppRuntime *runtime() const { return m_runtime.get(); }
    QQuickWindow *window() const;
    QString dataDir() const;

    // The topmost item on screen whose objectName is `name`, or else whose
    // text is `name`: shown (it and its parents visible and opaque) and at
    // least partly inside the window. Null when none.
    QQuickItem *find(const QString &name) const;
    // Every such item, in painting order.
    QList<QQuickItem *> findAll(const QString &name) const;
    // Like find(), but also an item scrolled out of the window, to hand to
    // scrollIntoView(). Null when none.
    QQuickItem *findAnywhere(const QString &name) const;
    // The first shown item under `root` (itself included) named `name` by
    // objectName or by its text, wherever it lies on the page (off screen
    // too).
    static QQuickItem *within(QQuickItem *root, const QString &name);
    // An item whose text contains `part`.
    QQuickItem *findContaining(const QString &part) const;
    // Waits (on events, up to `ms`) until find(name) answers.
    QQuickItem *waitFor(const QString &name, int ms = 10000) const;
    bool waitGone(const QString &name, int ms = 10000) const;
    bool waitUntil(const std::function<bool()> &condition, int ms = 10000) const;
    // Every text shown, for failure messages.
    QStringList shownTexts() const;

    // A press and a release at the item's centre (or `at`, in the item's
    // own coordinates), after scrolling it into view. False when the item
    // cannot be brought on screen.
    bool tap(QQuickItem *item);
    bool tap(QQuickItem *item, QPointF at);
    // A press and a release at the item's centre at once, with no wait
    // before or after: a tap that lands at one precise moment.
    void tapNow(QQuickItem *item);
    // Waits for the item named `name`, then taps it.
    bool tap(const QString &name, int ms = 10000);
    // The second tap of a double tap: a press and a release at a scene
    // point `afterMs` after the last tap's press, whatever the screen
    // shows there now (the first tap may have closed what was there).
    void tapAgain(QPointF scene, int afterMs = 150);
    // A press, a slow move by `delta` in steps, a still moment and a release.
    void drag(QQuickItem *item, QPointF delta, int steps = 12);
    void drag(QPointF fromScene, QPointF delta, int steps = 12);
    // A short fast horizontal throw over the item (the swipe of a list row),
    // by `dx` in scene pixels.
    void swipe(QQuickItem *item, qreal dx);
    // Waits until the item stands still on screen: a page or sheet has
    // ended its entry.
    bool settle(QQuickItem *item) const;
    // Turns the mouse wheel over a scene point by `notches` steps, positive
    // towards the user (the view moves on towards its end), a step at a time
    // as a hand turns it.
    void wheel(QPointF scene, int notches);
    // Scrolls the Flickable around `item` with drags until the item lies
    // fully inside it and the window, clear of anything that takes presses
    // over part of it (a floating bar) at its centre.
    bool scrollIntoView(QQuickItem *item);
    // A list that makes its rows only while they are in view: drags the
    // Flickable `flick` a third of its height at a time, on to its end and
    // back to its start, until `found` answers (or `ms` has passed). Null
    // when it never does.
    QQuickItem *scrollUntil(QQuickItem *flick, const std::function<QQuickItem *()> &found, int ms = 10000);

    // Typed into whatever has keyboard focus.
    void type(const QString &text);
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The item that has active focus, or null.
    QQuickItem *focused() const;

    // How many pages, sheets and dialogs the navigator shows over the shell.
    int routes() const;

    // The translation of a key in the app's current language.
    static QString tr(const QString &key);
    static QString tr(const char *key) { return tr(QString::fromLatin1(key)); }

    // Saves what the window shows (for a failing road); returns the path.
    QString capture(const QString &name) const;

private:
    bool launch(const QString &scenarioFile);
    QPointF scenePoint(QQuickItem *item, QPointF at) const;
    void mouse(QEvent::Type type, QPointF scene, Qt::MouseButtons buttons, Qt::MouseButton button);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppRuntime> m_runtime;
    quint64 m_timestamp = 1000;
    quint64 m_lastPress = 0;
};

// QVERIFY for a road step, with what the screen shows on failure.
#define ROAD_VERIFY(kit, cond)                                                                                   \
    do {                                                                                                         \
        if (!(cond)) {                                                                                           \
            qWarning().noquote() << "on screen:" << (kit).shownTexts().join(QLatin1String(" | "));               \
            qWarning().noquote() << "captured:" << (kit).capture(QString::fromLatin1(QTest::currentTestFunction())); \
            QVERIFY2(false, #cond);                                                                              \
        }                                                                                                        \
    } while (false)
