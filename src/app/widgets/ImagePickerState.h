#pragma once

#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class KeyValueStore;

// The gallery: the user's pictures folder, its subfolders first (by name),
// then its pictures, newest first. It opens where the user last picked a
// picture, and goes up no further than the pictures folder unless that
// last folder lies elsewhere. The listing is read off the event loop.
class ImagePickerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(KeyedMapModel *entries READ entries CONSTANT)
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
    Q_PROPERTY(bool atRoot READ atRoot NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // The name of the folder up leads to; empty for the pictures folder.
    Q_PROPERTY(QString parentName READ parentName NOTIFY folderChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listingChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY listingChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listingChanged)
public:
    // The settings key of the folder of the last picked picture.
    static constexpr const char *lastFolderKey = "imagePickerLastFolder";

    struct Entry {
        QString path;
        QString name;
        bool isFolder = false;
        qint64 size = 0;
        QDateTime modified;
    };
    struct Listing {
        bool found = false; // the folder exists and can be read
        QList<Entry> entries;
    };
    // What the picker shows of `folder`: visible subfolders by name, then
    // pictures (by their suffix) newest first; names compare as a reader
    // of `language` expects ("trip 9" before "trip 10"). Safe off the event loop.
    static Listing list(const QString &folder, const QLocale &language = QLocale(QLocale::English));
    static bool isPicture(const QString &fileName);
    // "2.4 MB", "320 KB", in the current language.
    static QString sizeText(qint64 bytes);

    // The pictures folder of the platform and the app's preferences.
    explicit ImagePickerState(QObject *parent = nullptr);
    ImagePickerState(const QString &root, KeyValueStore *settings, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Opens the last folder, else the pictures folder, and lists it.
    void start();

    KeyedMapModel *entries() const { return m_entries; }
    QString root() const { return m_root; }
    QString folder() const { return m_folder; }
    QString folderName() const;
    bool atRoot() const { return m_folder == m_root; }
    bool canGoUp() const;
    QString parentName() const;
    bool loading() const { return m_loading; }
    bool missing() const { return !m_loading && !m_found; }
    bool empty() const { return !m_loading && m_found && m_entries->count() == 0; }

    // A folder row enters it; a picture row is the pick.
    Q_INVOKABLE void open(const QString &key);
    Q_INVOKABLE void up();

signals:
    void folderChanged();
    void listingChanged();
    // A picture was chosen: its local file.
    void picked(const QUrl &file);

private:
    void enter(const QString &folder);
    QCoro::Task<void> refresh();
    bool inside(const QString &path) const;

    QString m_root;
    QPointer<KeyValueStore> m_settings;
    QString m_folder;
    bool m_loading = false;
    bool m_found = true;
    quint64 m_generation = 0;
    KeyedMapModel *m_entries;
};
