/*
 * Opens the named route through the Navigator when it has a source, otherwise pushes a placeholder
 * page titled by titleKey.
 */
#include "NamedRoute.h"

void openNamedOrPlaceholder(const QString &name, Navigator::Kind kind, const QVariantMap &props, const QString &titleKey)
{
    auto *nav = Navigator::instance();
    if (nav->routeSource(name).isValid()) {
        nav->open(kind, name, props, true, {});
        return;
    }
    nav->push(QString::fromLatin1("qrc:/Nalvo/widgets/PlaceholderPage.qml"), {{QStringLiteral("titleKey"), titleKey}});
}
