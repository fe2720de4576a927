#pragma once

#include <QObject>

// Haptic feedback. This machine has no vibration motor, so playing does
// nothing; the calls stay where the views make them, and played() lets a
// test see which ones were made.
class Haptics : public QObject {
    Q_OBJECT
public:
    enum Kind { LightImpact, MediumImpact, SelectionClick, Vibration };
    Q_ENUM(Kind)

    static Haptics *instance();

    Q_INVOKABLE void lightImpact() { play(LightImpact); }
    Q_INVOKABLE void mediumImpact() { play(MediumImpact); }
    Q_INVOKABLE void selectionClick() { play(SelectionClick); }
    // No motor here: callers ask first, as on a device without one.
    Q_INVOKABLE bool canVibrate() const { return false; }
    Q_INVOKABLE void vibrate() { play(Vibration); }

signals:
    void played(Haptics::Kind kind);

private:
    using QObject::QObject;
    void play(Kind kind);
};
