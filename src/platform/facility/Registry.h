#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <type_traits>

// Long-lived objects that want a hook when the registry takes them (init) and
// when a page they belong to goes away (close).
class Registrable {
public:
    virtual ~Registrable() = default;
    virtual void onInit() {}
    virtual void onClose() {}
};

// The process-wide, type-keyed registry: at most one object per type.
// put() takes ownership. Registering a type that is already there keeps the
// existing object, deletes the new one without running its init hook, and
// returns the existing one. An object registered while a page is current
// belongs to that page and is removed (close hook run) when the page is
// disposed; objects registered with no current page live for the process.
class Registry {
public:
    template <class T> static T *put(T *object)
    {
        return static_cast<T *>(putObject(typeKey<T>(), object, dynamic_cast<Registrable *>(object)));
    }
    template <class T> static T *find() { return static_cast<T *>(findObject(typeKey<T>())); }
    template <class T> static bool isRegistered() { return findObject(typeKey<T>()) != nullptr; }
    template <class T> static bool remove() { return removeObject(typeKey<T>()); }

    // Pages: the navigator says which page is current and when one is disposed.
    static void setCurrentPage(int pageId);
    static int currentPage();
    static void disposePage(int pageId);

    // Type names in registration order (diagnostics and tests).
    static QStringList registrationOrder();
    // Tests only: forget (and delete) everything.
    static void resetForTests();

    // Every registered type is a QObject: its class name is the key.
    template <class T> static QString typeKey()
    {
        static_assert(std::is_base_of_v<QObject, T>, "the registry holds QObjects");
        return QString::fromLatin1(T::staticMetaObject.className());
    }

private:
    static QObject *putObject(const QString &key, QObject *object, Registrable *hooks);
    static QObject *findObject(const QString &key);
    static bool removeObject(const QString &key);
};
