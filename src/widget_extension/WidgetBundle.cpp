/*
 * Defines the home-screen widgets and how each one gets its data. WidgetProvider holds three parts
 * supplied by each subclass: a sample maker for placeholders and previews, a loader that reads the
 * shared store, and a reload policy. snapshot and timeline call the loader on a freshly opened
 * store each time. NalvoWidgetBundle keeps a static table of five widgets, each with its kind,
 * families, link, QML view, two display strings and a provider, and it maps family names to sizes.
 */
#include "WidgetBundle.h"

#include "WidgetFormat.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "store/AppGroupStore.h"

WidgetProvider::WidgetProvider(Sample sample, Load load, Reload reload)
    : m_sample(std::move(sample)), m_load(std::move(load)), m_reload(reload)
{
}

WidgetEntry WidgetProvider::placeholder(const QDateTime &now) const { return {now, m_sample()}; }

QVariant WidgetProvider::fresh(const QDateTime &now, const QString &dataDir) const
{
    // A new handle for every request; none when the folder cannot be opened.
    const auto store = WidgetStore::open(dataDir);
    // store.get() is null when the folder cannot be opened, and the loader receives that null.
    return m_load(store.get(), now);
}

WidgetEntry WidgetProvider::snapshot(const QDateTime &now, bool preview, const QString &dataDir) const
{
    // Previews get the sample data, never the store's data.
    return preview ? placeholder(now) : WidgetEntry{now, fresh(now, dataDir)};
}

WidgetTimeline WidgetProvider::timeline(const QDateTime &now, const QTimeZone &zone, const QString &dataDir) const
{
    // Daily widgets reload at WidgetFormat's next daily refresh in the given zone; any other
    // policy reloads one hour from now.
    const QDateTime reloadAt =
        m_reload == Reload::Daily ? WidgetFormat::nextDailyRefresh(now, zone) : now.addSecs(3600);
    // A single entry for now, read from the store, plus the time to ask again.
    return {{now, fresh(now, dataDir)}, reloadAt};
}

namespace {
template <typename Data>
WidgetProvider::Sample sampleOf()
{
    // Each call of the returned function builds a new sample of Data, wrapped in a QVariant.
    return [] { return QVariant::fromValue(Data::sample()); };
}
} // namespace

// The calorie, workout and water providers reload daily, and the quick-log and friend-food
// providers reload hourly; only the water and friend loaders use `now`.
NalvoProvider::NalvoProvider()
    : WidgetProvider(sampleOf<NalvoData>(),
                     [](const AppGroupStore *s, const QDateTime &) { return QVariant::fromValue(NalvoData::load(s)); },
                     Reload::Daily)
{
}

WorkoutProvider::WorkoutProvider()
    : WidgetProvider(sampleOf<WorkoutData>(),
                     [](const AppGroupStore *s, const QDateTime &) { return QVariant::fromValue(WorkoutData::load(s)); },
                     Reload::Daily)
{
}

WaterProvider::WaterProvider()
    : WidgetProvider(sampleOf<WaterData>(),
                     [](const AppGroupStore *s, const QDateTime &now) { return QVariant::fromValue(WaterData::load(s, now)); },
                     Reload::Daily)
{
}

QuickLogProvider::QuickLogProvider()
    : WidgetProvider(sampleOf<QuickLogData>(),
                     [](const AppGroupStore *s, const QDateTime &) { return QVariant::fromValue(QuickLogData::load(s)); },
                     Reload::Hourly)
{
}

FriendFoodProvider::FriendFoodProvider()
    : WidgetProvider(sampleOf<FriendData>(),
                     [](const AppGroupStore *s, const QDateTime &now) { return QVariant::fromValue(FriendData::load(s, now)); },
                     Reload::Hourly)
{
}

const QList<WidgetInfo> &NalvoWidgetBundle::widgets()
{
    // Built once on first use and kept for the program's lifetime, so find can hand out pointers
    // into it.
    static const QList<WidgetInfo> list{
        {QStringLiteral("NalvoCalorieWidget"),
         {QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("accessoryCircular"),
          QStringLiteral("accessoryRectangular"), QStringLiteral("accessoryInline")},
         QStringLiteral("nalvo://open"), QStringLiteral("NalvoWidgetEntryView.qml"), QStringLiteral("نالفو — السعرات"),
         QStringLiteral("سعراتك المتبقية اليوم"), NalvoProvider()},
        {QStringLiteral("NalvoWorkoutWidget"), {QStringLiteral("small"), QStringLiteral("medium")},
         QStringLiteral("nalvo://open?go=plans"), QStringLiteral("NalvoWorkoutEntryView.qml"),
         QStringLiteral("نالفو — تمرين اليوم"), QStringLiteral("تمرينك المجدول لليوم أو يوم الراحة"), WorkoutProvider()},
        {QStringLiteral("NalvoWaterWidget"), {QStringLiteral("small"), QStringLiteral("medium")},
         QStringLiteral("nalvo://water"), QStringLiteral("NalvoWaterEntryView.qml"), QStringLiteral("نالفو — الماء"),
         QStringLiteral("تتبّع شرب الماء بضغطة واحدة"), WaterProvider()},
        {QStringLiteral("NalvoQuickLogWidget"), {QStringLiteral("medium")}, QString(),
         QStringLiteral("NalvoQuickLogEntryView.qml"), QStringLiteral("نالفو — تسجيل سريع"),
         QStringLiteral("سجّل وجبتك بضغطة من الشاشة الرئيسية"), QuickLogProvider()},
        {QStringLiteral("NalvoFriendFoodWidget"), {QStringLiteral("small"), QStringLiteral("medium")},
         QStringLiteral("nalvo://open?go=timeline"), QStringLiteral("NalvoFriendFoodEntryView.qml"),
         QStringLiteral("نالفو — أكل الأصدقاء"), QStringLiteral("آخر صورة أكل من أصدقائك"), FriendFoodProvider()},
    };
    return list;
}

const WidgetInfo *NalvoWidgetBundle::find(const QString &kind)
{
    // A linear search by kind; an unknown kind gives null.
    for (const WidgetInfo &w : widgets())
        if (w.kind == kind) return &w;
    return nullptr;
}

QSizeF NalvoWidgetBundle::familySize(const QString &family)
{
    if (family == QLatin1String("medium")) return {364, 170};
    if (family == QLatin1String("accessoryCircular")) return {76, 76};
    if (family == QLatin1String("accessoryRectangular")) return {172, 76};
    if (family == QLatin1String("accessoryInline")) return {257, 26};
    // Any family not listed above, "small" included, gets 170 by 170.
    return {170, 170};
}
