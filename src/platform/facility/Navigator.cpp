/*
 * Keeps the app's route stack as a list model for the root view, plus a separate overlay model.
 * open resolves a registered name to its QML source, appends a Route with a fresh id, refreshes
 * the current page and signals. close removes a route by id, disposes the registry objects a page
 * owned, refreshes, and only then runs the route's result handler. Route ids and home page ids
 * come from one counter, so the registry's page ids never collide. updateCurrentPage tells the
 * registry which page owns newly registered objects and emits pageShown when the topmost page
 * changes.
 */
#include "facility/Navigator.h"

#include "facility/NextSignal.h"
#include "facility/Registry.h"

#include <QCoroTask>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace { Navigator *g_instance = nullptr; }

Navigator *Navigator::instance()
{
    // Created on first use, with no parent; it lives until resetForTests deletes it.
    if (!g_instance) g_instance = new Navigator();
    return g_instance;
}

void Navigator::resetForTests()
{
    delete g_instance;
    g_instance = nullptr;
}

Navigator::Navigator(QObject *parent) : QAbstractListModel(parent), m_overlays(new NavigatorOverlays(this)) {}

int Navigator::insertOverlay(const QUrl &source, const QVariantMap &props)
{
    // Before the root view is mounted nothing is inserted, and 0 says so; overlay ids start at 1,
    // so 0 is never a real entry.
    if (!m_mounted) return 0;
    return m_overlays->insert(source, props);
}

void Navigator::removeOverlay(int entryId) { m_overlays->remove(entryId); }

int NavigatorOverlays::insert(const QUrl &source, const QVariantMap &props)
{
    // Ids are not reused within one overlay model, so removing a stale id finds nothing and
    // returns false.
    const int id = m_nextId++;
    QVariantMap withId = props;
    withId.insert(QStringLiteral("entryId"), id);
    beginInsertRows({}, m_entries.size(), m_entries.size());
    m_entries.append({id, source, withId});
    endInsertRows();
    return id;
}

bool NavigatorOverlays::remove(int entryId)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id != entryId) continue;
        beginRemoveRows({}, i, i);
        m_entries.removeAt(i);
        endRemoveRows();
        return true;
    }
    return false;
}

bool NavigatorOverlays::contains(int entryId) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [entryId](const Entry &e) { return e.id == entryId; });
}

int NavigatorOverlays::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_entries.size(); }

QVariant NavigatorOverlays::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const Entry &e = m_entries[index.row()];
    switch (role) {
    case EntryIdRole: return e.id;
    case SourceRole: return e.source;
    case PropsRole: return e.props;
    }
    return {};
}

QHash<int, QByteArray> NavigatorOverlays::roleNames() const
{
    return {{EntryIdRole, "entryId"}, {SourceRole, "source"}, {PropsRole, "props"}};
}

void Navigator::registerRoute(const QString &name, const QUrl &source) { m_routes.insert(name, source); }

QUrl Navigator::resolve(const QString &nameOrSource, QString *name) const
{
    // A registered name wins. Anything else is taken as a URL with an empty name, so pageShown
    // falls back to the file's base name: "qrc:/pages/Foo.qml" shows as "Foo".
    auto it = m_routes.constFind(nameOrSource);
    if (it != m_routes.cend()) {
        *name = nameOrSource;
        return *it;
    }
    *name = QString();
    return QUrl(nameOrSource);
}

int Navigator::open(Kind kind, const QString &nameOrSource, const QVariantMap &props, bool dismissible,
                    ResultHandler onResult)
{
    QString name;
    const QUrl source = resolve(nameOrSource, &name);
    const int id = m_nextId++;
    // The route is in the model before updateCurrentPage runs, so a new Page is the registry's
    // current page from here on and objects registered afterwards belong to it.
    beginInsertRows({}, m_stack.size(), m_stack.size());
    m_stack.append(Route{id, kind, name, source, props, dismissible, std::move(onResult)});
    endInsertRows();
    updateCurrentPage();
    emit depthChanged();
    emit routeOpened(id, source.toString());
    return id;
}

namespace {
class ResultRelay : public QObject {
    Q_OBJECT
signals:
    void done();
};
} // namespace

QCoro::Task<QVariant> Navigator::openForResult(Kind kind, const QString &nameOrSource, const QVariantMap &props,
                                               bool dismissible)
{
    // The handler holds shared handles to the relay, the result and the flag, so they stay alive
    // for whichever of the handler and this frame runs last.
    auto relay = std::make_shared<ResultRelay>();
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    open(kind, nameOrSource, props, dismissible, [relay, result, done](const QVariant &r) {
        *result = r;
        *done = true;
        emit relay->done();
    });
    // The handler may already have run while open emitted its signals, and then there is nothing
    // to await. Otherwise the frame resumes from the event loop after close, through NextSignal's
    // queued call.
    if (!*done) {
        NextSignal signal(relay.get(), &ResultRelay::done);
        co_await signal;
    }
    co_return *result;
}

int Navigator::push(const QString &nameOrSource, const QVariantMap &props)
{
    return open(Page, nameOrSource, props, true, {});
}

int Navigator::showSheet(const QString &nameOrSource, const QVariantMap &props, bool dismissible)
{
    return open(Sheet, nameOrSource, props, dismissible, {});
}

int Navigator::showDialog(const QString &nameOrSource, const QVariantMap &props, bool dismissible)
{
    return open(Dialog, nameOrSource, props, dismissible, {});
}

int Navigator::pushGuarded(const QString &nameOrSource, const QVariantMap &props)
{
    return open(Page, nameOrSource, props, false, {});
}

int Navigator::replaceAll(const QString &nameOrSource, const QVariantMap &props, bool guarded)
{
    // popToHome closes every route whatever its dismissible flag, running each handler with an
    // empty result.
    popToHome();
    return guarded ? pushGuarded(nameOrSource, props) : push(nameOrSource, props);
}

void Navigator::back(int routeId)
{
    // Only the back action honours dismissible: an unknown id does nothing, and a guarded route
    // emits backRefused instead of closing.
    for (const Route &r : std::as_const(m_stack)) {
        if (r.id != routeId) continue;
        if (r.dismissible) close(routeId);
        else emit backRefused(routeId);
        return;
    }
}

int Navigator::replaceTop(const QString &nameOrSource, const QVariantMap &props)
{
    // The new page is pushed before the old top closes, so the stack never empties in between and
    // the home page does not become current for a moment. The top may be a sheet or dialog. It is
    // 0 on an empty stack, which no route has.
    const int below = topRouteId();
    const int id = push(nameOrSource, props);
    if (below) close(below);
    return id;
}

void Navigator::closeNamedWithPrefix(const QString &prefix)
{
    // Walks from the top down. A close runs a handler that may close further routes, so the index
    // is checked against the current size before each use.
    for (int i = m_stack.size() - 1; i >= 0; --i)
        if (i < m_stack.size() && m_stack[i].name.startsWith(prefix)) close(m_stack[i].id);
}

void Navigator::pop(const QVariant &result)
{
    if (!m_stack.isEmpty()) close(m_stack.last().id, result);
}

void Navigator::close(int routeId, const QVariant &result)
{
    for (int i = 0; i < m_stack.size(); ++i) {
        if (m_stack[i].id != routeId) continue;
        // Copied out because the row is gone before the handler runs, and the handler may itself
        // open or close routes.
        Route route = m_stack[i];
        beginRemoveRows({}, i, i);
        m_stack.removeAt(i);
        endRemoveRows();
        // Only pages own registry objects. Objects registered while a sheet or dialog is on top
        // belong to the page beneath it.
        if (route.kind == Page) Registry::disposePage(route.id);
        updateCurrentPage();
        emit depthChanged();
        // The handler runs last, once the model, the current page and depth are consistent.
        if (route.onResult) route.onResult(result);
        return;
    }
}

// Each pop closes the current top, so handlers run top first.
void Navigator::popToHome()
{
    while (!m_stack.isEmpty()) pop();
}

bool Navigator::contains(int routeId) const
{
    for (const Route &r : m_stack)
        if (r.id == routeId) return true;
    return false;
}

int Navigator::topRouteId() const { return m_stack.isEmpty() ? 0 : m_stack.last().id; }

int Navigator::topPageId() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (it->kind == Page) return it->id;
    return 0;
}

void Navigator::setMounted(bool mounted)
{
    if (m_mounted == mounted) return;
    m_mounted = mounted;
    emit mountedChanged();
}

int Navigator::renewHomePage()
{
    // The new home id comes from the same counter as route ids. It becomes current (unless a page
    // is on the stack) before the old page's objects are closed, so an onClose hook that registers
    // something lands on the new page, not the one being disposed.
    const int old = m_homePageId;
    m_homePageId = m_nextId++;
    updateCurrentPage();
    if (old) Registry::disposePage(old);
    emit homePageIdChanged();
    return m_homePageId;
}

void Navigator::updateCurrentPage()
{
    // The last Page in the stack wins, and sheets and dialogs above it do not change it. With no
    // page the home id is current; before the first renewHomePage that is 0, so objects registered
    // then belong to no page.
    int page = m_homePageId;
    const Route *top = nullptr;
    for (const Route &r : m_stack)
        if (r.kind == Page) {
            page = r.id;
            top = &r;
        }
    Registry::setCurrentPage(page);
    // The home page keeps its name "/" while the gate changes what it shows.
    const int shown = top ? top->id : 0;
    // m_shownPage starts at -1, so the first call always emits, even for the home page (0).
    if (shown == m_shownPage) return;
    m_shownPage = shown;
    if (!top) emit pageShown(QStringLiteral("/"));
    else emit pageShown(top->name.isEmpty() ? QFileInfo(top->source.path()).completeBaseName() : top->name);
}

int Navigator::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_stack.size(); }

QVariant Navigator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_stack.size()) return {};
    const Route &r = m_stack.at(index.row());
    switch (role) {
    case RouteIdRole: return r.id;
    case KindRole: return int(r.kind);
    case SourceRole: return r.source;
    case PropsRole: return r.props;
    case DismissibleRole: return r.dismissible;
    case NameRole: return r.name;
    default: return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const
{
    return {{RouteIdRole, "routeId"}, {KindRole, "kind"}, {SourceRole, "source"},
            {PropsRole, "props"}, {DismissibleRole, "dismissible"}, {NameRole, "routeName"}};
}

#include "Navigator.moc"
