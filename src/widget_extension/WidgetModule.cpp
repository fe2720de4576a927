/*
 * Turns bundle entries into QML views from the NalvoWidgets module, either inside a live window or
 * as images. load registers the widget fonts once. createView builds one widget's view at its
 * family's size with its record, and createHost fills a window with HostWindow.qml bound to a
 * WidgetHost. render places one view on a wallpaper-coloured window with a margin and grabs it
 * once grabSettled sees the frames stop.
 */
#include "WidgetModule.h"

#include "WidgetBundle.h"
#include "WidgetHost.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

// Generated with the module; referenced so that a static link keeps it.
void qml_register_types_NalvoWidgets();

namespace WidgetModule {

namespace {
// The wallpaper shown around a rendered widget on each side: a 100 by 50 family makes a 124 by 74
// window.
constexpr int kMargin = 12;
}

void load()
{
    // A static local runs its initialiser once, so repeated calls add the fonts and substitutions
    // only once.
    static const bool loaded = [] {
        volatile auto keep = &qml_register_types_NalvoWidgets;
        Q_UNUSED(keep)
        // Readex Pro comes as a Latin and an Arabic family; Arabic glyphs and
        // emoji fall through to the next family.
        QDirIterator it(QStringLiteral(":/widget-fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
        while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
        QFont::insertSubstitutions(QStringLiteral("Readex Pro"),
                                   {QStringLiteral("Readex Pro Arabic"), QStringLiteral("Noto Sans Arabic UI"),
                                    QStringLiteral("Noto Color Emoji")});
        return true;
    }();
    Q_UNUSED(loaded)
}

QString viewUrl(const QString &viewFile) { return QStringLiteral("qrc:/NalvoWidgets/qml/") + viewFile; }

QQuickItem *createView(QQmlEngine &engine, const QString &kind, const QString &family, const QVariant &record,
                       QQuickItem *parent, QString *error)
{
    const WidgetInfo *info = NalvoWidgetBundle::find(kind);
    if (!info) {
        // The error pointer may be null; every failure returns nullptr.
        if (error) *error = QStringLiteral("no widget of kind %1").arg(kind);
        return nullptr;
    }
    QQmlComponent component(&engine, QUrl(viewUrl(info->view)));
    const QSizeF size = NalvoWidgetBundle::familySize(family);
    // Qt 6.4 crashes creating a component that failed to load: ask first.
    QObject *object = !component.isReady() ? nullptr : component.createWithInitialProperties(
        {{QStringLiteral("record"), record}, {QStringLiteral("family"), family}, {QStringLiteral("width"), size.width()},
         {QStringLiteral("height"), size.height()}});
    // A root object that is not an item is deleted and reported like a load failure.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        if (error) *error = component.errorString();
        delete object;
        return nullptr;
    }
    // Only the visual parent is set, so the item has no QObject parent and the caller owns it, as
    // render does.
    item->setParentItem(parent);
    return item;
}

QQuickItem *createHost(QQmlEngine &engine, WidgetHost *host, QQuickWindow &window, QString *error)
{
    QQmlComponent component(&engine, QUrl(viewUrl(QStringLiteral("HostWindow.qml"))));
    QObject *object = !component.isReady() ? nullptr
                                           : component.createWithInitialProperties(
                                                 {{QStringLiteral("host"), QVariant::fromValue(host)}});
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        if (error) *error = component.errorString();
        delete object;
        return nullptr;
    }
    // The window owns the item as a QObject and deletes it along with itself.
    item->setParent(&window);
    item->setParentItem(window.contentItem());
    // The item follows the window's size; the connections end with the item, and fit runs once for
    // the current size.
    const auto fit = [item, &window] { item->setSize(window.size()); };
    QObject::connect(&window, &QWindow::widthChanged, item, fit);
    QObject::connect(&window, &QWindow::heightChanged, item, fit);
    fit();
    return item;
}

QImage render(QQmlEngine &engine, const QString &kind, const QString &family, const QVariant &record, QString *error)
{
    const QSizeF size = NalvoWidgetBundle::familySize(family);
    QQuickWindow window;
    // The wallpaper behind: a grey home screen, a dark blue lock screen.
    window.setColor(NalvoWidgetBundle::isAccessory(family) ? QColor(0x1c, 0x2a, 0x48) : QColor(0x4a, 0x4d, 0x5c));
    window.resize(int(size.width()) + 2 * kMargin, int(size.height()) + 2 * kMargin);
    // Declared after the window so the view is destroyed before the window is.
    std::unique_ptr<QQuickItem> view(createView(engine, kind, family, record, window.contentItem(), error));
    if (!view) return {};
    view->setPosition(QPointF(kMargin, kMargin));
    QImage image = grabSettled(window);
    if (image.isNull() && error) *error = QStringLiteral("the window could not be drawn");
    return image;
}

QImage grabSettled(QQuickWindow &window)
{
    window.show();
    // Drawn once the frames stop coming (the Loaders inside settle in a few).
    int frames = 0;
    // Counted only while here: the window may draw on after the grab.
    QObject counting;
    // The lambda holds the local frames by reference; using counting as the context drops the
    // connection when this function returns.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &counting, [&frames] { ++frames; });
    QElapsedTimer waited;
    waited.start();
    int seen = -1, quiet = 0;
    // Runs in 30 ms slices until three quiet slices in a row (about 90 ms without a new frame) or
    // 3 s in all.
    while (quiet < 3 && waited.elapsed() < 3000) {
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        // Before the first frame, quiet stays 0, so a window that never draws waits the full 3 s.
        quiet = frames > 0 && frames == seen ? quiet + 1 : 0;
        seen = frames;
    }
    return window.grabWindow();
}
} // namespace WidgetModule
