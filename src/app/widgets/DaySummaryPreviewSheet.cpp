/*
 * Builds the day-summary share card from the selected day's meals and shares a PNG of it. rebuild
 * gathers the day's meals and totals into a DaySummaryInput. _buildSummaryData turns the completed
 * meals into labelled groups, and toCardMap flattens them into the map QML draws, capped at
 * kMaxMeals meals. Sharing waits for thumbnails, pauses briefly, captures the card under a time
 * limit, writes the PNG to the tmp data folder and opens the share sheet, while m_isSharing blocks
 * a second share.
 */
#include "widgets/DaySummaryPreviewSheet.h"

#include "device/ShareSheet.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/NextSignal.h"
#include "models/MealTotals.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "models/NumberFormat.h"
#include "utils/ScreenCapture.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTimer>

#include <QCoroTask>
#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Meal types in display order; _buildSummaryData pairs each index with a label and an emoji.
const QStringList kTypes{QStringLiteral("breakfast"), QStringLiteral("lunch"), QStringLiteral("dinner"),
                         QStringLiteral("snack")};

QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Shared by captureWithin and its detached capture task, so the result outlives whichever of the
// two ends first.
struct CaptureRun {
    bool done = false;
    std::optional<QByteArray> png;
    QString error;
};

// captureBoundaryPng, given up after `limit`: the capture runs on a worker
// and cannot be stopped, so its late answer is dropped.
QCoro::Task<std::optional<QByteArray>> captureWithin(QPointer<QQuickItem> card, std::chrono::milliseconds limit)
{
    auto run = std::make_shared<CaptureRun>();
    // The object only carries a signal; the shared_ptr keeps it alive for the detached task after
    // a time-out.
    auto finished = std::make_shared<QObject>(); // objectNameChanged says "done"
    // The coroutine starts at once and runs to its first suspension, so a capture that ends
    // without suspending sets done and no wait happens.
    [](QPointer<QQuickItem> item, std::shared_ptr<CaptureRun> r, std::shared_ptr<QObject> n) -> QCoro::Task<void> {
        try {
            auto capture = captureBoundaryPng(item);
            r->png = co_await capture;
        } catch (const std::exception &e) {
            r->error = QString::fromUtf8(e.what());
        }
        r->done = true;
        n->setObjectName(QStringLiteral("done"));
    }(card, run, finished);
    if (!run->done) {
        NextSignal wait(finished.get(), &QObject::objectNameChanged, limit);
        co_await wait;
    }
    if (!run->done) throw std::runtime_error("The capture took longer than 15 seconds");
    if (!run->error.isEmpty()) throw std::runtime_error(run->error.toStdString());
    co_return run->png;
}

// An Image of the card still loading (QQuickImageBase::Loading).
bool imagesLoading(const QQuickItem *item)
{
    // Walks the item tree depth first and returns true at the first image whose status is Loading.
    constexpr int loading = 2;
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == loading) return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), [](const QQuickItem *c) { return imagesLoading(c); });
}

} // namespace

QCoro::Task<void> DaySummaryPreviewSheet::_precacheThumbnails(QPointer<QQuickItem> card, std::chrono::milliseconds limit)
{
    // A photo still loading would show its emoji in the shared image.
    QTimer poll;
    poll.setSingleShot(true);
    // Polls until no image is loading, the card is gone or `limit` is used up; with a 3000 ms
    // limit and 100 ms polls, at most 30 waits run.
    for (auto waited = std::chrono::milliseconds(0); card && imagesLoading(card) && waited < limit;
         waited += kImagePollMs) {
        poll.start(kImagePollMs);
        co_await poll;
    }
}

int DaySummaryData::mealCount() const
{
    int n = 0;
    for (const DaySummaryMealGroup &g : groups) n += int(g.meals.size());
    return n;
}

QVariantMap DaySummaryData::toCardMap() const
{
    QVariantList shownGroups;
    int placed = 0;
    // Meals are placed in group order until kMaxMeals are shown. A group started before the cap
    // keeps only the meals that fit, and later groups are left out.
    for (const DaySummaryMealGroup &g : groups) {
        if (placed >= kMaxMeals) break;
        QVariantList meals;
        for (const DaySummaryMeal &m : g.meals) {
            if (placed >= kMaxMeals) break;
            meals.append(QVariantMap{{QStringLiteral("name"), m.name},
                                     {QStringLiteral("calories"), m.calories},
                                     {QStringLiteral("imageUrl"), m.imageUrl},
                                     {QStringLiteral("emoji"), m.emoji.isEmpty() ? QStringLiteral("🍽️") : m.emoji}});
            ++placed;
        }
        shownGroups.append(QVariantMap{{QStringLiteral("label"), g.label},
                                       {QStringLiteral("emoji"), g.emoji},
                                       {QStringLiteral("calories"), g.calories},
                                       {QStringLiteral("meals"), meals}});
    }
    const QString unit = isRtl ? QStringLiteral("ج") : QStringLiteral("g");
    const QStringList labels = isRtl ? QStringList{QStringLiteral("بروتين"), QStringLiteral("كارب"), QStringLiteral("دهون")}
                                     : QStringList{QStringLiteral("Protein"), QStringLiteral("Carbs"), QStringLiteral("Fat")};
    QVariantList chips;
    // The three chips pair grams, label and colour by index, protein then carbs then fat; 42 grams
    // reads "42g" in English.
    const qint64 grams[] = {protein, carbs, fat};
    const char *colours[] = {"#FF6B6B", "#4ECDC4", "#FFBE0B"};
    for (int i = 0; i < 3; ++i)
        chips.append(QVariantMap{{QStringLiteral("label"), labels[i]},
                                 {QStringLiteral("value"), QString::number(grams[i]) + unit},
                                 {QStringLiteral("color"), QString::fromLatin1(colours[i])}});
    return {{QStringLiteral("dateLabel"), dateLabel},
            {QStringLiteral("calories"), calories},
            {QStringLiteral("chips"), chips},
            {QStringLiteral("groups"), shownGroups},
            {QStringLiteral("isRtl"), isRtl},
            {QStringLiteral("calUnit"), calUnit},
            {QStringLiteral("brand"), isRtl ? QStringLiteral("تطبيق نالفو") : QStringLiteral("Nelvo")},
            {QStringLiteral("webAddress"), Config::value(QStringLiteral("web_address"))},
            {QStringLiteral("moreItemsLabel"), mealCount() > kMaxMeals ? moreItemsLabel.value_or(QString()) : QString()}};
}

DaySummaryPreviewSheet::DaySummaryPreviewSheet(QObject *parent) : QObject(parent) {}

DaySummaryPreviewSheet::DaySummaryPreviewSheet(MealsController *meals, ThemeController *theme,
                                               LanguageController *language, SettingsController *settings,
                                               QObject *parent)
    : QObject(parent), m_meals(meals), m_theme(theme), m_language(language), m_settings(settings)
{
    start();
}

void DaySummaryPreviewSheet::start()
{
    if (m_theme) setDarkMode(m_theme->isDarkMode());
    if (m_meals) {
        // Any completed meal on the selected day lets share run.
        for (const MealModel &m : m_meals->getMealsByDate(m_meals->selectedDate()))
            m_hasMeals = m_hasMeals || m.status == QLatin1String("completed");
        connect(m_meals, &MealsController::mealsChanged, this, &DaySummaryPreviewSheet::rebuild);
    }
    rebuild();
}

QString DaySummaryPreviewSheet::dateLabelOf(const QDate &day, bool isRtl)
{
    const QLocale locale(isRtl ? QLocale::Arabic : QLocale::English);
    return locale.toString(day, QStringLiteral("dddd، d MMMM"));
}

DaySummaryData DaySummaryPreviewSheet::_buildSummaryData(const DaySummaryInput &input, bool isRtl, bool isRamadan)
{
    DaySummaryData d;
    d.dateLabel = dateLabelOf(input.day, isRtl);
    d.calories = mealfigures::whole(input.calories);
    d.protein = mealfigures::whole(input.protein);
    d.carbs = mealfigures::whole(input.carbs);
    d.fat = mealfigures::whole(input.fat);
    d.isRtl = isRtl;
    d.calUnit = text("share.calUnit");
    // On a Ramadan day the first two groups become iftar and suhoor with their own emoji; dinner
    // and snacks stay the same.
    const QList<QPair<const char *, const char *>> look{
        {isRamadan ? "meals.iftar" : "meals.breakfastLabel", isRamadan ? "🌙" : "☀️"},
        {isRamadan ? "meals.suhoor" : "meals.lunchLabel", "🍽️"},
        {"meals.dinnerLabel", "🍱"},
        {"meals.snacksLabel", "🍪"}};
    for (qsizetype i = 0; i < kTypes.size(); ++i) {
        DaySummaryMealGroup g;
        g.label = text(look[i].first);
        g.emoji = QString::fromUtf8(look[i].second);
        for (const MealModel &m : input.mealsByType.value(kTypes[i])) {
            if (m.status != QLatin1String("completed")) continue;
            // A meal's shown calories come from shownTimes over its exact calories and its
            // quantity, and the group total adds up those shown values.
            DaySummaryMeal meal{m.name, shownTimes(exactCalories(m), m.quantityValue()),
                                m.imageUrlText(), m.emojiText()};
            g.calories += meal.calories;
            g.meals.append(meal);
        }
        // Groups with no completed meal are dropped.
        if (!g.meals.isEmpty()) d.groups.append(g);
    }
    const int count = d.mealCount();
    // Example: if kMaxMeals were 8, 12 completed meals would give a count of 4.
    if (count > DaySummaryData::kMaxMeals)
        d.moreItemsLabel = AppTranslations::tr(QStringLiteral("share.moreItems"),
                                               {{QStringLiteral("count"), count - DaySummaryData::kMaxMeals}});
    return d;
}

void DaySummaryPreviewSheet::rebuild()
{
    MealsController *meals = m_meals;
    if (!meals) return;
    DaySummaryInput input;
    const QString day = meals->selectedDate();
    input.day = dayOfKey(day);
    for (const QString &type : kTypes) input.mealsByType.insert(type, meals->getMealsByDateAndType(day, type));
    input.calories = meals->getTotalDailyCalories(day);
    input.protein = meals->getTotalDailyProtein(day);
    input.carbs = meals->getTotalDailyCarbs(day);
    input.fat = meals->getTotalDailyFat(day);
    // Without a language controller, the card is laid out right to left.
    const bool rtl = m_language ? m_language->isRTL() : true;
    const bool ramadan = m_settings && m_settings->isRamadanDay(day);
    m_card = _buildSummaryData(input, rtl, ramadan).toCardMap();
    emit cardChanged();
}

void DaySummaryPreviewSheet::setDarkMode(bool dark)
{
    if (m_isDarkMode == dark) return;
    m_isDarkMode = dark;
    emit isDarkModeChanged();
}

void DaySummaryPreviewSheet::setSharing(bool on)
{
    if (m_isSharing == on) return;
    m_isSharing = on;
    emit isSharingChanged();
}

QString DaySummaryPreviewSheet::temporaryDirectory() { return DataDir::subdir(QStringLiteral("tmp")); }

void DaySummaryPreviewSheet::removeTemporaryImages(const QString &keep)
{
    QDir dir(temporaryDirectory());
    // Only files named with filePrefix and ending in .png are removed, and the one at `keep` is
    // spared.
    const QStringList names =
        dir.entryList({QString::fromLatin1(filePrefix) + QStringLiteral("*.png")}, QDir::Files);
    for (const QString &name : names)
        if (dir.filePath(name) != keep) dir.remove(name);
}

void DaySummaryPreviewSheet::share(QQuickItem *card, const QRectF &origin)
{
    if (!m_hasMeals || m_isSharing) return;
    _captureAndShare(card, origin);
}

QCoro::Task<bool> DaySummaryPreviewSheet::_captureAndShare(QPointer<QQuickItem> card, QRectF origin)
{
    // The sheet can be destroyed at any await, so self is checked after each one before members
    // are touched.
    QPointer<DaySummaryPreviewSheet> self(this);
    setSharing(true);
    bool ok = false;
    try {
        auto preload = _precacheThumbnails(card, std::chrono::milliseconds(kPreloadTimeoutMs));
        co_await preload;
        if (!self) co_return false;
        QTimer settle;
        settle.setSingleShot(true);
        settle.start(100);
        co_await settle;
        if (!self) co_return false;
        if (!card) throw std::runtime_error("The card is not shown");
        auto capture = captureWithin(card, std::chrono::milliseconds(kCaptureTimeoutMs));
        const std::optional<QByteArray> png = co_await capture;
        if (!self) co_return false;
        if (!png) throw std::runtime_error("The card could not be rendered");
        // The name ends in the current epoch milliseconds and .png, so removeTemporaryImages
        // matches it on a later share.
        const QString path = QDir(temporaryDirectory())
                                 .filePath(QString::fromLatin1(filePrefix) +
                                           QString::number(Clock::now().toMSecsSinceEpoch()) + QStringLiteral(".png"));
        // Older images of earlier shares are not needed any more.
        removeTemporaryImages();
        QFile file(path);
        // A failed open or a short write both throw, which leads to the catch and the error toast.
        if (!file.open(QIODevice::WriteOnly) || file.write(*png) != png->size())
            throw std::runtime_error("The image could not be written");
        file.close();
        // An empty or invalid origin becomes a 1×1 rect at the corner, so the share sheet gets a
        // non-empty anchor.
        if (!origin.isValid() || origin.isEmpty()) origin = QRectF(0, 0, 1, 1);
        ShareSheet::shareFile(path, origin);
        ok = true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1("Day summary share error: ") + QString::fromUtf8(e.what());
        // The log keeps the exact error, while the user sees a generic toast, and only if the
        // sheet still exists.
        if (self) AppToast::error(text("common.error"), text("share.generateFailed"));
    }
    // Sharing is cleared on every path that gets here, success or error; only the early returns
    // skip it, and they happen only when the sheet is gone.
    if (self) setSharing(false);
    co_return ok;
}
