/*
 * Implements the attached Theme. Each item's Theme finds its engine's ThemeController and the
 * Theme on its parent item, and recomputes darkness when either changes. A change high in the tree
 * reaches every descendant through the chain of changed signals.
 */
#include "widgets/kit/Theme.h"

#include "controllers/ThemeController.h"

#include <QQmlEngine>
#include <QQuickItem>

Theme *Theme::qmlAttachedProperties(QObject *object)
{
    ThemeController *controller = nullptr;
    if (QQmlEngine *engine = qmlEngine(object)) {
        // The type id is looked up once per process and reused for every engine.
        static const int type = qmlTypeId("Nalvo", 1, 0, "ThemeController");
        controller = engine->singletonInstance<ThemeController *>(type);
    }
    return new Theme(object, controller);
}

Theme::Theme(QObject *attachee, ThemeController *controller)
    : QObject(attachee), m_item(qobject_cast<QQuickItem *>(attachee)), m_controller(controller)
{
    if (m_controller) connect(m_controller, &ThemeController::themeChanged, this, &Theme::update);
    if (m_item) connect(m_item, &QQuickItem::parentChanged, this, &Theme::followParent);
    followParent();
}

void Theme::followParent()
{
    // Drops all connections from the old parent first, so a reparented item stops following its
    // former ancestor.
    if (m_parent) disconnect(m_parent, nullptr, this, nullptr);
    m_parent = nullptr;
    if (QQuickItem *above = m_item ? m_item->parentItem() : nullptr) {
        // Passing true creates the parent's Theme if it has none yet, so the chain extends up to
        // the top item.
        m_parent = qobject_cast<Theme *>(qmlAttachedPropertiesObject<Theme>(above, true));
        if (m_parent) connect(m_parent, &Theme::changed, this, &Theme::update);
    }
    update();
}

bool Theme::lightOnly() const { return m_explicit ? m_lightOnly : (m_parent && m_parent->lightOnly()); }

void Theme::setLightOnly(bool lightOnly)
{
    m_explicit = true;
    m_lightOnly = lightOnly;
    update();
}

void Theme::resetLightOnly()
{
    m_explicit = false;
    update();
}

bool Theme::dark() const { return m_dark; }

void Theme::update()
{
    // One signal per real change: every item below follows this one.
    const bool dark = m_controller && m_controller->isDarkMode() && !lightOnly();
    const bool light = lightOnly();
    // The first call always emits, even when the values equal the defaults.
    if (dark == m_dark && light == m_lastLightOnly && m_initialised) return;
    m_initialised = true;
    m_dark = dark;
    m_lastLightOnly = light;
    emit changed();
}
