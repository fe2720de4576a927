#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <functional>

class AppGroupStore;

// One timeline entry: the moment it was made for and the widget's record.
struct WidgetEntry {
    QDateTime date;
    QVariant data;
};

// A timeline of one entry and the moment after which a new one is asked for.
struct WidgetTimeline {
    WidgetEntry entry;
    QDateTime reloadAt;
};

// Answers the three requests for one widget: a placeholder (the sample, no
// store), a snapshot (the sample in a preview, else fresh from the store) and
// the timeline (fresh from the store, with the widget's reload policy).
class WidgetProvider {
public:
    enum class Reload { Daily, Hourly };
    using Sample = std::function<QVariant()>;
    using Load = std::function<QVariant(const AppGroupStore *store, const QDateTime &now)>;

    WidgetProvider(Sample sample, Load load, Reload reload);

    WidgetEntry placeholder(const QDateTime &now) const;
    WidgetEntry snapshot(const QDateTime &now, bool preview, const QString &dataDir) const;
    WidgetTimeline timeline(const QDateTime &now, const QTimeZone &zone, const QString &dataDir) const;
    Reload reload() const { return m_reload; }

private:
    QVariant fresh(const QDateTime &now, const QString &dataDir) const;
    Sample m_sample;
    Load m_load;
    Reload m_reload;
};

struct NalvoProvider : WidgetProvider { NalvoProvider(); };
struct WorkoutProvider : WidgetProvider { WorkoutProvider(); };
struct WaterProvider : WidgetProvider { WaterProvider(); };
struct QuickLogProvider : WidgetProvider { QuickLogProvider(); };
struct FriendFoodProvider : WidgetProvider { FriendFoodProvider(); };

struct WidgetInfo {
    QString kind;          // the name the app reloads it by
    QStringList families;  // in the gallery's order
    QString link;          // the widget link; empty where only inner links open the app
    QString view;          // the entry view's QML file
    QString displayName;
    QString description;
    WidgetProvider provider;
};

// The five widgets in the order of the gallery.
class NalvoWidgetBundle {
public:
    static const QList<WidgetInfo> &widgets();
    static const WidgetInfo *find(const QString &kind);
    // The size of a family on a 390-point phone (the lock-screen ones too).
    static QSizeF familySize(const QString &family);
    static bool isAccessory(const QString &family) { return family.startsWith(QLatin1String("accessory")); }
};
