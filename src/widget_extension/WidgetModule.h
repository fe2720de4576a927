#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class WidgetHost;

// The QML module of the widgets and what draws them.
namespace WidgetModule {

// Registers the module's types and loads the extension's fonts; once per process.
void load();

QString viewUrl(const QString &viewFile);

// An entry view of a widget for a family, sized for it, under parent.
QQuickItem *createView(QQmlEngine &engine, const QString &kind, const QString &family, const QVariant &record,
                       QQuickItem *parent, QString *error = nullptr);

// The host window's page for host, filling window.
QQuickItem *createHost(QQmlEngine &engine, WidgetHost *host, QQuickWindow &window, QString *error = nullptr);

// A picture of one widget on a plain wallpaper (the home screen's or the
// lock screen's), drawn in a window of its own.
QImage render(QQmlEngine &engine, const QString &kind, const QString &family, const QVariant &record,
              QString *error = nullptr);

// Shows the window and grabs it once its frames have settled.
QImage grabSettled(QQuickWindow &window);

} // namespace WidgetModule
