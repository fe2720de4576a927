#pragma once

#include <QString>

// The app's data folder: stores, the local cloud, logs and the outbox live here.
class DataDir {
public:
    static void set(const QString &path);
    static QString path();                        // created on first use
    static QString file(const QString &name);     // path()/name
    static QString subdir(const QString &name);   // created on first use
};
