#pragma once

#include <QString>

// The app's data folder: stores, the local cloud, logs and the outbox live here.
// A folder the app creates is its owner's alone (0700). A folder that already
// exists is used as it is, never re-moded (it may be shared on purpose), but
// refused when it belongs to another user or others can write into it.
// Whatever the app creates inside is owner-only all the same: setting the
// folder also sets the process's umask to 077.
class DataDir {
public:
    // False, with the reason, when the folder cannot be made, is another
    // user's or others can write into it; the data folder is then left as it was.
    static bool set(const QString &path, QString *error = nullptr);
    static QString defaultPath();                 // the user's own app data folder
    static QString path();                        // the default one, created on first use, when none was set
    static QString file(const QString &name);     // path()/name
    static QString subdir(const QString &name);   // created on first use
    // The process's temporary folder (a QTemporaryDir under path()/tmp, gone
    // when the process ends or the data folder changes); empty when it cannot
    // be made.
    static QString tempPath();

    // One process per data folder: takes the lock file inside the folder
    // (found by its real path, so a link or another temporary folder leads to
    // the same lock) until the process ends; the kernel drops it with its holder,
    // so a lock file a killed process left (even empty) is taken over. False, with
    // the reason, when a live process holds it (named by its pid) or the file cannot be made.
    static bool lock(QString *error);
};
