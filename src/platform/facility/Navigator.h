#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include <QCoroTask>

// Layers drawn above every route and sheet and below the toast (the guide
// tour), each inserted and removed by its id.
class NavigatorOverlays : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { EntryIdRole = Qt::UserRole + 1, SourceRole, PropsRole };
    using QAbstractListModel::QAbstractListModel;
    int insert(const QUrl &source, const QVariantMap &props);
    bool remove(int entryId);
    bool contains(int entryId) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        int id;
        QUrl source;
        QVariantMap props;
    };
    QList<Entry> m_entries;
    int m_nextId = 1;
};

// The app's one root navigator. The home page (the entry gate) sits under a
// stack of routes: pages, modal sheets and dialogs, each a QML file with its
// properties. The root view draws the stack from this model. Each route can
// complete with a result. Pages also drive the registry's page housekeeping.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(bool mounted READ isMounted WRITE setMounted NOTIFY mountedChanged)
    Q_PROPERTY(int homePageId READ homePageId NOTIFY homePageIdChanged)
    Q_PROPERTY(QAbstractListModel *overlays READ overlayModel CONSTANT)
public:
    enum Kind { Page, Sheet, Dialog };
    Q_ENUM(Kind)
    enum Roles { RouteIdRole = Qt::UserRole + 1, KindRole, SourceRole, PropsRole, DismissibleRole, NameRole };

    using ResultHandler = std::function<void(const QVariant &)>;

    static Navigator *instance();
    static void resetForTests();

    // Named routes: a name maps to a QML source.
    void registerRoute(const QString &name, const QUrl &source);
    QUrl routeSource(const QString &name) const { return m_routes.value(name); }
    QStringList routeNames() const { return m_routes.keys(); }

    Q_INVOKABLE int push(const QString &nameOrSource, const QVariantMap &props = {});
    Q_INVOKABLE int showSheet(const QString &nameOrSource, const QVariantMap &props = {}, bool dismissible = true);
    Q_INVOKABLE int showDialog(const QString &nameOrSource, const QVariantMap &props = {}, bool dismissible = true);
    // Makes this page the only route above the home page.
    Q_INVOKABLE int replaceAll(const QString &nameOrSource, const QVariantMap &props = {});
    Q_INVOKABLE void pop(const QVariant &result = {});
    Q_INVOKABLE void close(int routeId, const QVariant &result = {});
    Q_INVOKABLE void popToHome();
    // Pushes a page in place of the top page: the back action skips the
    // replaced one.
    Q_INVOKABLE int replaceTop(const QString &nameOrSource, const QVariantMap &props = {});
    // Closes every route whose name starts with `prefix`, top first.
    Q_INVOKABLE void closeNamedWithPrefix(const QString &prefix);

    int open(Kind kind, const QString &nameOrSource, const QVariantMap &props, bool dismissible,
             ResultHandler onResult);
    QCoro::Task<QVariant> openForResult(Kind kind, const QString &nameOrSource, const QVariantMap &props = {},
                                        bool dismissible = true);
    bool contains(int routeId) const;
    int topRouteId() const;

    // The overlay: none until the root view is mounted. The entry's props get
    // "entryId" added. Returns the entry's id, 0 when there is no overlay.
    int insertOverlay(const QUrl &source, const QVariantMap &props = {});
    Q_INVOKABLE void removeOverlay(int entryId);
    NavigatorOverlays *overlays() const { return m_overlays; }
    QAbstractListModel *overlayModel() const { return m_overlays; }

    int depth() const { return m_stack.size(); }
    bool isMounted() const { return m_mounted; }
    void setMounted(bool mounted);
    int homePageId() const { return m_homePageId; }
    // The home page's content changed (the gate switched): the old home page
    // is disposed and a new one becomes current.
    Q_INVOKABLE int renewHomePage();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void depthChanged();
    void mountedChanged();
    void homePageIdChanged();
    void routeOpened(int routeId, const QString &source);
    // Another page became the one on screen (sheets and dialogs do not
    // count): its route name, else its file's base name; "/" for the home page.
    void pageShown(const QString &screenName);

private:
    explicit Navigator(QObject *parent = nullptr);
    struct Route {
        int id;
        Kind kind;
        QString name;
        QUrl source;
        QVariantMap props;
        bool dismissible;
        ResultHandler onResult;
    };
    QUrl resolve(const QString &nameOrSource, QString *name) const;
    void updateCurrentPage();

    QHash<QString, QUrl> m_routes;
    NavigatorOverlays *m_overlays;
    QList<Route> m_stack;
    int m_nextId = 1;
    int m_homePageId = 0;
    bool m_mounted = false;
    int m_shownPage = -1; // route id of the page on screen, 0 for the home page
};
