#pragma once

// File storage of the local cloud: objects are files under <data>/storage/,
// addressed by relative paths such as "meal_images/<uid>/<name>.jpg".
//
// A path is refused ("invalid-argument") when it is empty, absolute, has a
// drive letter or backslash, an empty, "." or ".." segment, or a NUL: nothing
// outside the storage folder can be reached through it.
//
// A download URL is a file:// URL of the stored file, which QML images and
// QNetworkAccessManager load directly, also when the backend is remote.
//
// Failures throw StorageError with code() "invalid-argument",
// "object-not-found", "download-size-exceeded" or "unknown".

#include "cloud/Error.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QCoroTask>


namespace cloud {

class StorageError : public Error {
public:
    using Error::Error;
};

class Storage : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DefaultMaxDownloadSize = 10 * 1024 * 1024;

    explicit Storage(const QString &dataDir, QObject *parent = nullptr);
    ~Storage() override;

    // The process default the app uses (not owned).
    static Storage *instance();
    static void setInstance(Storage *storage);

    static bool isValidPath(const QString &path);
    // Outside text (a scanned code) as one path segment: digits, "-" and "_"
    // as they are, every other byte of its UTF-8 percent-encoded, so it can
    // never name a folder above or beside its own.
    static QString pathSegment(const QString &text);
    // The storage path of one of this storage's download URLs; empty for any
    // other URL or a path it would refuse.
    QString pathOfDownloadUrl(const QUrl &url) const;
    QString rootDir() const { return m_root; }

    // Arguments by value: they must outlive a suspended call.
    QCoro::Task<void> putData(QString path, QByteArray data);
    QCoro::Task<void> putFile(QString path, QString localFile);
    QCoro::Task<QUrl> getDownloadURL(QString path);
    // Refuses an object larger than maxSize.
    QCoro::Task<QByteArray> getData(QString path, qint64 maxSize = DefaultMaxDownloadSize);
    QCoro::Task<void> remove(QString path);
    // The paths of the files right inside `folder` (not those of its
    // subfolders), sorted; none when the folder does not exist.
    QCoro::Task<QStringList> listAll(QString folder);

    // Tests: every putFile (the app's uploads) fails with "unknown" while set;
    // putData (the backend's own writes) goes on.
    void setFailPutsForTests(bool fail) { m_failPuts = fail; }

private:
    QString filePath(const QString &path) const; // throws on a refused path
    // filePath() for a write: refused when a folder or the file on the way is
    // a symbolic link, so a write never lands outside the storage folder.
    QString writablePath(const QString &path) const;

    QString m_root;
    bool m_failPuts = false;
};

} // namespace cloud
