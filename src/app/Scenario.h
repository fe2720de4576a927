#pragma once

#include <QJsonObject>
#include <QString>

class AppRuntime;

// A screenshot scenario: sets up the local cloud (accounts, documents, the
// signed-in user), the clock and the device stores, then the view.
//
// {
//   "clock": "2026-03-01T09:00:00", "timezone": "Asia/Riyadh",
//   "light": {"is_dark_mode": false}, "preferences": {...},
//   "accounts": [{"email": "sara@example.com", "password": "secret12"}],
//   "signIn": "sara@example.com",
//   "documents": {"users/$uid": {...}},     // "$uid": the signed-in user's id
//   "deleteAccounts": ["bob@example.com"],  // deleted after the documents, as the settings delete them
//   "gate": "waiting",                      // hold the gate in one state
//   "toast": {"title": "...", "message": "...", "kind": "error"},
//   "route": "loading",
//   "health": {...},                         // the health file (FileHealthSource)
//   "camera_fixtures": "camera/laban"      // frames the camera plays, relative to this file
// }
// Document values follow the seed files' conventions (data/seed/README.md).
class Scenario {
public:
    bool load(const QString &file, QString *error);
    void applyBeforeStart();
    bool applyAfterStart(AppRuntime &runtime, QString *error);

private:
    QByteArray m_raw;
    QString m_dir; // the scenario file's folder
    QJsonObject m_json;
};
