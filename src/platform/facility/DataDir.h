#pragma once

#include <QString>

// The app's data folder: stores, the local cloud, logs and the outbox live here.
// It belongs to its owner alone (0700, tightened again whenever it is set).
class DataDir {
public:
    static void set(const QString &path);
    static QString path();                        // created on first use
    static QString file(const QString &name);     // path()/name
    static QString subdir(const QString &name);   // created on first use
    // The process's temporary folder (a QTemporaryDir under path()/tmp, gone
    // when the process ends or the data folder changes); empty when it cannot
    // be made.
    static QString tempPath();

    // One process per data folder: takes the lock file inside the folder
    // (found by its real path, so a link or another temporary folder leads to
    // the same lock) and holds it until the process ends. False, with the
    // reason, when another live process holds it.
    static bool lock(QString *error);
};
