#pragma once

#include "facility/Registry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A handle by which one view can be found from anywhere (the guide tour
// points at the add button and the tab bar's items through these). The view
// binds itself: `Component.onCompleted: key.bind(this)`.
class GlobalKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by NavigationController")
    Q_PROPERTY(QObject *target READ target NOTIFY targetChanged)
public:
    using QObject::QObject;
    QObject *target() const { return m_target; }
    Q_INVOKABLE void bind(QObject *view)
    {
        if (m_target == view) return;
        if (m_target) disconnect(m_target, nullptr, this, nullptr);
        m_target = view;
        if (view) connect(view, &QObject::destroyed, this, &GlobalKey::targetChanged);
        emit targetChanged();
    }
signals:
    void targetChanged();
private:
    QPointer<QObject> m_target;
};

// The main navigation's current tab and the home dashboard's sub-tab.
class NavigationController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int homeSubTab READ homeSubTab WRITE setHomeSubTab NOTIFY homeSubTabChanged)
    Q_PROPERTY(GlobalKey *addButtonKey READ addButtonKey CONSTANT)
    Q_PROPERTY(GlobalKey *homeSubTabsKey READ homeSubTabsKey CONSTANT)
    Q_PROPERTY(QVariantList tabKeys READ tabKeyObjects CONSTANT)
public:
    static constexpr int tabCount = 5;

    explicit NavigationController(QObject *parent = nullptr) : QObject(parent)
    {
        for (int i = 0; i < tabCount; ++i) m_tabKeys.append(new GlobalKey(this));
    }
    int currentIndex() const { return m_currentIndex; }
    int homeSubTab() const { return m_homeSubTab; }
    void setHomeSubTab(int tab)
    {
        if (tab == m_homeSubTab) return;
        m_homeSubTab = tab;
        emit homeSubTabChanged();
    }
    // The only way tabs change. Any value is kept; values outside 0..4 show
    // the home screen with no bar item highlighted.
    Q_INVOKABLE void changePage(int index)
    {
        if (index == m_currentIndex) return;
        m_currentIndex = index;
        emit currentIndexChanged();
    }
    GlobalKey *addButtonKey() const { return m_addButtonKey; }
    GlobalKey *homeSubTabsKey() const { return m_homeSubTabsKey; }
    QList<GlobalKey *> tabKeys() const { return m_tabKeys; }
    QVariantList tabKeyObjects() const
    {
        QVariantList keys;
        for (GlobalKey *key : m_tabKeys) keys.append(QVariant::fromValue(key));
        return keys;
    }

signals:
    void currentIndexChanged();
    void homeSubTabChanged();

private:
    int m_currentIndex = 0;
    int m_homeSubTab = 0;
    GlobalKey *m_addButtonKey = new GlobalKey(this);
    GlobalKey *m_homeSubTabsKey = new GlobalKey(this);
    QList<GlobalKey *> m_tabKeys;
};
