/*
 * Declares the attached Theme that QML items read colours from. Every colour property reads the
 * AppTheme colour set chosen by dark(), and all properties share the single changed signal, so one
 * emit refreshes every binding on the item. dark and the last-seen lightOnly are cached so that
 * update can tell a real change from a repeat. The parent link and the controller are held through
 * QPointer, so either can be destroyed without leaving a dangling pointer.
 */
#pragma once

#include "utils/AppTheme.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class ThemeController;

// The colours of the theme in force, attached to every item: `Theme.textPrimary`.
// An item inherits `lightOnly` from the nearest item above it that sets it
// (LightOnlyScaffold does), and then draws with the light colour set
// whatever theme is chosen; everywhere else it follows ThemeController.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached: Theme.textPrimary, Theme.lightOnly")
    QML_ATTACHED(Theme)
    Q_PROPERTY(bool lightOnly READ lightOnly WRITE setLightOnly RESET resetLightOnly NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceRaised READ surfaceRaised NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor cardShadow READ cardShadow NOTIFY changed)
    Q_PROPERTY(QColor textStrong READ textStrong NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor info READ info NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor positive READ positive NOTIFY changed)
    Q_PROPERTY(QColor track READ track NOTIFY changed)
    Q_PROPERTY(QColor glassFill READ glassFill NOTIFY changed)
    Q_PROPERTY(QColor glassBorder READ glassBorder NOTIFY changed)
public:
    // Parents itself to the attachee, so it lives as long as that object; with a null controller
    // the theme stays light.
    explicit Theme(QObject *attachee = nullptr, ThemeController *controller = nullptr);
    // The engine's ThemeController singleton: the engine that made `object`
    // answers for the theme its items follow.
    static Theme *qmlAttachedProperties(QObject *object);

    // Falls back to false when neither this item nor any item above it sets a value.
    bool lightOnly() const;
    void setLightOnly(bool lightOnly);
    // Clears the explicit value so that the item inherits again.
    void resetLightOnly();
    bool dark() const;
    // Every colour getter below reads this set, so they all switch together when dark() changes.
    const AppColorSet &colors() const { return AppTheme::colors(dark()); }
    QColor background() const { return colors().background; }
    QColor surface() const { return colors().surface; }
    QColor surfaceRaised() const { return colors().surfaceRaised; }
    QColor textPrimary() const { return colors().textPrimary; }
    QColor textSecondary() const { return colors().textSecondary; }
    QColor border() const { return colors().border; }
    QColor divider() const { return colors().divider; }
    QColor shadow() const { return colors().shadow; }
    QColor accent() const { return colors().accent; }
    QColor inputFill() const { return colors().inputFill; }
    QColor cardShadow() const { return colors().cardShadow; }
    QColor textStrong() const { return colors().textStrong; }
    QColor success() const { return colors().success; }
    QColor warning() const { return colors().warning; }
    QColor danger() const { return colors().danger; }
    QColor info() const { return colors().info; }
    QColor muted() const { return colors().muted; }
    QColor positive() const { return colors().positive; }
    QColor track() const { return colors().track; }
    QColor glassFill() const { return colors().glassFill; }
    QColor glassBorder() const { return colors().glassBorder; }

signals:
    void changed();

private:
    void followParent();
    void update();

    // The attachee as a QQuickItem; null when Theme is attached to a non-item, which then has no
    // parent to follow.
    QQuickItem *m_item = nullptr;
    QPointer<Theme> m_parent;
    QPointer<ThemeController> m_controller;
    // True once lightOnly has been set on this item, until it is reset.
    bool m_explicit = false;
    bool m_lightOnly = false;
    // The results of the last update, compared on the next one to decide whether changed is
    // emitted.
    bool m_dark = false;
    bool m_lastLightOnly = false;
    // False until the first update, which then emits whatever the cached values are.
    bool m_initialised = false;
};
