#pragma once

// The channel by which the app asks the widget program to redraw a kind of
// widget.
//
// reload(folder, kind) adds one to the kind's number in reloads.json, in the
// app-group folder (an AppGroupStore of its own, so under the same kind of lock
// and replaced atomically), and prints one line:
//     Widget reload: <kind> <number>
// The widget program watches the folder with QFileSystemWatcher (the file is
// replaced by a rename, so watch the folder, not the file) and redraws every
// kind whose generation() grew since it last looked.

#include <QString>
#include <QStringList>

#include <optional>

class WidgetReload {
public:
    static constexpr const char *kFileName = "reloads.json";

    static constexpr const char *kCalorie = "NalvoCalorieWidget";
    static constexpr const char *kWorkout = "NalvoWorkoutWidget";
    static constexpr const char *kWater = "NalvoWaterWidget";
    static constexpr const char *kQuickLog = "NalvoQuickLogWidget";
    static constexpr const char *kFriendFood = "NalvoFriendFoodWidget";
    // The five kinds in the order the app reloads them.
    static QStringList kinds();

    // False when the kind is not one of kinds() or the file cannot be written.
    static bool reload(const QString &folder, const QString &kind);
    // reload() in its two halves, for a caller that writes on another thread
    // and prints on its own: the kind's new number (none as reload() fails),
    // and the line.
    static std::optional<qint64> bump(const QString &folder, const QString &kind);
    static void announce(const QString &kind, qint64 number);
    // 0 before the first reload of the kind.
    static qint64 generation(const QString &folder, const QString &kind);
};
