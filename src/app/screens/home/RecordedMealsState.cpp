/*
 * Builds the meals tab's state, where RecordedMealsState turns the selected day of MealsController
 * into one MealSectionsModel row per meal type, each holding a MealListModel of that type's meals.
 * wire connects the controllers. A meal change recomputes in a later turn through m_recomputeSoon,
 * while a day, settings or locale change recomputes at once. Day changes are also counted so that
 * script garbage is collected once taps pause. Apart from that, prepareNearbyDays walks the
 * strip's days in steps of about 2 ms, each started by a zero-interval timer, and draws their
 * texts and emoji ahead of time so a first visit finds them ready.
 */
#include "screens/home/RecordedMealsState.h"

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "screens/home/MealListModel.h"
#include "coordinators/MealInputHandler.h"
#include "facility/LogCategories.h"
#include "facility/Clock.h"
#include "backend/MealFigures.h"
#include "screens/home/MealListItemState.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "widgets/kit/EmojiGlyphs.h"
#include "widgets/kit/TextGlyphs.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <QDebug>
#include <QQmlEngine>

#include <tuple>
#include <utility>

// chooseFoodInput indexes into this same list, so the order is part of its contract: manual entry
// is index 4 when showSearch is true and index 3 when it is false.
QList<RecordedMealsState::Option> RecordedMealsState::foodInputOptions(bool showSearch, bool isBeta)
{
    QList<Option> options;
    // The brace order is emoji, titleKey, subtitleKey, betaBadge. isCamera defaults to true, so
    // only describe and search set it false, and barcode and manual pass it as true next to their
    // own flag.
    Option photo{QStringLiteral("📸"), QStringLiteral("meals.photoFood"), QStringLiteral("meals.photoFoodSubtitle")};
    photo.isCamera = true;
    options << photo;
    Option describe{QStringLiteral("📝"), QStringLiteral("meals.describeFood"), QStringLiteral("meals.describeFoodSubtitle")};
    describe.isCamera = false;
    options << describe;
    Option barcode{QStringLiteral("𝄃𝄃𝄂𝄂"), QStringLiteral("meals.scanBarcode"), QStringLiteral("meals.scanBarcodeSubtitle"), isBeta};
    barcode.isBarcode = true;
    options << barcode;
    if (showSearch) {
        Option search{QStringLiteral("🔍"), QStringLiteral("meals.searchGrocery"), QStringLiteral("meals.searchGrocerySubtitle"),
                      isBeta};
        search.isCamera = false;
        search.isSearch = true;
        options << search;
    }
    Option manual{QStringLiteral("🔢"), QStringLiteral("meals.manualEntry"), QStringLiteral("meals.manualEntrySubtitle")};
    manual.isManualEntry = true;
    options << manual;
    return options;
}

// Returns (label key, emoji). In Ramadan breakfast becomes iftar with a moon and lunch becomes
// suhoor with its usual emoji. Dinner is unchanged, and every other type, unknown ones included,
// falls through to snacks.
QPair<QString, QString> RecordedMealsState::sectionLabel(const QString &mealType, bool ramadan)
{
    if (mealType == QLatin1String("breakfast"))
        return ramadan ? qMakePair(QStringLiteral("meals.iftar"), QStringLiteral("🌙"))
                       : qMakePair(QStringLiteral("meals.breakfastLabel"), QStringLiteral("☀️"));
    if (mealType == QLatin1String("lunch"))
        return {ramadan ? QStringLiteral("meals.suhoor") : QStringLiteral("meals.lunchLabel"), QStringLiteral("🍽️")};
    if (mealType == QLatin1String("dinner")) return {QStringLiteral("meals.dinnerLabel"), QStringLiteral("🍱")};
    return {QStringLiteral("meals.snacksLabel"), QStringLiteral("🍪")};
}

// ---------------------------------------------------------------- sections model

QVariant MealSectionsModel::data(const QModelIndex &index, int role) const
{
    // Indexes that isRow rejects get an empty QVariant, as do unknown roles.
    if (!isRow(index)) return {};
    const MealSection &s = rowAt(index.row());
    switch (role) {
    case MealTypeRole: return s.mealType;
    case LabelKeyRole: return s.labelKey;
    case EmojiRole: return s.emoji;
    case CaloriesRole: return s.calories;
    case ProteinRole: return s.protein;
    case CarbsRole: return s.carbs;
    case FatRole: return s.fat;
    case ExpandedRole: return s.expanded;
    case SummaryRole: return s.summary;
    // Handed out as a plain QObject so QML can use it as a model; arrived keeps it owned by C++.
    case MealsRole: return QVariant::fromValue<QObject *>(s.meals);
    }
    return {};
}

QHash<int, QByteArray> MealSectionsModel::roleNames() const
{
    return {{MealTypeRole, "mealType"}, {LabelKeyRole, "labelKey"}, {EmojiRole, "emoji"},
            {CaloriesRole, "calories"}, {ProteinRole, "protein"},   {CarbsRole, "carbs"},
            {FatRole, "fat"},           {ExpandedRole, "expanded"}, {MealsRole, "meals"},
            {SummaryRole, "summary"}};
}

// Rows are matched by meal type through the base sync. update, arrived and left decide what a
// kept, new or dropped section does.
void MealSectionsModel::setSections(QList<MealSection> sections) { sync(std::move(sections)); }

// Static so that prepareDay can build the very string a header will show and draw its glyphs ahead
// of time.
QString MealSectionsModel::summaryOf(qint64 calories, qint64 protein, qint64 carbs, qint64 fat)
{
    return AppTranslations::tr(QStringLiteral("meals.macroSummary"),
                               {{QStringLiteral("calories"), calories}, {QStringLiteral("protein"), protein},
                                {QStringLiteral("carbs"), carbs}, {QStringLiteral("fat"), fat}});
}

MealListModel *MealSectionsModel::mealsOf(const QString &mealType) const
{
    // An unknown type gives nullptr. recompute dereferences the result for every type, which
    // relies on setSections having just added a row for each of them.
    const int i = indexOfKey(mealType);
    return i < 0 ? nullptr : rowAt(i).meals;
}

void MealSectionsModel::setExpanded(int row, bool expanded)
{
    // Out-of-range rows and unchanged values emit nothing, and only ExpandedRole is reported so
    // delegates keep their other bindings.
    if (row < 0 || row >= rowCount() || rowAt(row).expanded == expanded) return;
    rowAt(row).expanded = expanded;
    emit dataChanged(index(row), index(row), {ExpandedRole});
}

bool MealSectionsModel::update(MealSection &held, MealSection &incoming)
{
    // Only what the header shows is compared. mealType is the key, and expanded and meals belong
    // to the held row.
    const auto shown = [](const MealSection &s) {
        return std::tie(s.labelKey, s.emoji, s.calories, s.protein, s.carbs, s.fat, s.summary);
    };
    if (shown(held) == shown(incoming)) return false;
    // Sections from totalsOf come with meals null and expanded true, so without these two lines
    // the list model and the user's collapse would be lost on every recompute.
    incoming.expanded = held.expanded;
    incoming.meals = held.meals;
    held = std::move(incoming);
    return true;
}

void MealSectionsModel::arrived(MealSection &s)
{
    // Each new section gets its own list model, parented to this model and given the current
    // store. CppOwnership keeps the QML engine from collecting it after MealsRole hands it out.
    s.meals = new MealListModel(this);
    s.meals->setStore(m_store);
    QQmlEngine::setObjectOwnership(s.meals, QQmlEngine::CppOwnership);
}

void MealSectionsModel::setStore(MealsController *store)
{
    m_store = store;
    // Lists that already exist get the new store here; sections that arrive later read m_store in
    // arrived.
    for (const MealSection &s : rows()) s.meals->setStore(store);
}

// deleteLater, so a view still bound to the list during this change does not touch a deleted
// object.
void MealSectionsModel::left(MealSection &s) { s.meals->deleteLater(); }

// ---------------------------------------------------------------- meals tab

RecordedMealsState::RecordedMealsState(QObject *parent)
    : QObject(parent), m_sections(new MealSectionsModel(this))
{
    // prepareSome restarts this timer with a zero interval, so each step of preparation runs in
    // its own turn of the event loop.
    m_prepareTimer.setSingleShot(true);
    connect(&m_prepareTimer, &QTimer::timeout, this, &RecordedMealsState::prepareSome);
    m_collectTimer.setSingleShot(true);
    m_collectTimer.setInterval(kCollectIdleMs);
    // Fires after 500 ms without a day change, but collects only once 8 changes have built up. For
    // example, 5 changes and a pause do nothing, and 3 more and a pause collect and reset the
    // count.
    connect(&m_collectTimer, &QTimer::timeout, this, [this] {
        if (m_changesSinceCollect < kChangesPerCollect) return;
        m_changesSinceCollect = 0;
        if (QQmlEngine *engine = qmlEngine(this)) engine->collectGarbage();
    });
    // With no controllers set, the day is empty and every section shows zero totals and no meals.
    recompute();
}

void RecordedMealsState::wire()
{
    // While QML builds the page, the rows are made ready before any view
    // shows them: meals that arrive after the view would slide open.
    if (m_building) {
        // While QML is still building, only the rows are filled. componentComplete clears
        // m_building and calls wire again, and that call makes the connections.
        recompute();
        return;
    }
    // Old connections go first so that setting a controller again neither doubles the signals nor
    // keeps listening to the previous object.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    if (m_meals) {
        // A change of the meals is shown in a step after the one that saved it.
        m_wires << connect(m_meals, &MealsController::mealsChanged, this, &RecordedMealsState::askRecompute)
                << connect(m_meals, &MealsController::mealsChanged, this, [this] {
                       // Only after prepareNearbyDays has run once; texts that m_prepared already
                       // holds are skipped, so only the new meals add work.
                       if (m_prepareNearby) prepareNearbyDays();
                   })
                << connect(m_meals, &MealsController::selectedDateChanged, this, &RecordedMealsState::recompute)
                << connect(m_meals, &MealsController::selectedDateChanged, this,
                           &RecordedMealsState::collectAfterChanges);
    }
    if (m_settings)
        m_wires << connect(m_settings, &SettingsController::settingsChanged, this, &RecordedMealsState::recompute);
    if (m_language)
        m_wires << connect(m_language, &LanguageController::localeChanged, this, &RecordedMealsState::recompute);
    recompute();
}

void RecordedMealsState::recompute()
{
    // This pass covers whatever the pending deferred request would have done.
    m_recomputeSoon.drop();
    QList<MealSection> sections;
    const QString day = m_meals ? m_meals->selectedDate() : QString();
    const bool ramadan = m_settings && m_settings->isRamadanDay(day);
    for (const QString &type : MealsController::mealTypes()) {
        MealSection s = totalsOf(type, day);
        // Labels are set after totalsOf because it leaves them empty.
        std::tie(s.labelKey, s.emoji) = sectionLabel(type, ramadan);
        sections.append(s);
    }
    // Must come before the loop below, which needs a section for each type through mealsOf.
    m_sections->setSections(std::move(sections));
    // Another day's meals take over the rows of the day before.
    const bool anotherDay = day != m_shownDay;
    m_shownDay = day;
    for (const QString &type : MealsController::mealTypes())
        m_sections->mealsOf(type)->setMeals(m_meals ? m_meals->getMealsByDateAndType(day, type) : QList<MealModel>(),
                                            anotherDay);
}

MealSection RecordedMealsState::totalsOf(const QString &type, const QString &day) const
{
    // A missing controller gives 0 for every figure, and each figure goes through
    // mealfigures::whole before it is stored as qint64.
    const auto whole = [](double v) { return mealfigures::whole(v); };
    MealSection s;
    s.mealType = type;
    s.calories = whole(m_meals ? m_meals->getTotalCalories(type, day) : 0);
    s.protein = whole(m_meals ? m_meals->getTotalProtein(type, day) : 0);
    s.carbs = whole(m_meals ? m_meals->getTotalCarbs(type, day) : 0);
    s.fat = whole(m_meals ? m_meals->getTotalFat(type, day) : 0);
    // Built from the whole figures, so the summary line matches the numbers beside it.
    s.summary = MealSectionsModel::summaryOf(s.calories, s.protein, s.carbs, s.fat);
    return s;
}

void RecordedMealsState::collectAfterChanges()
{
    ++m_changesSinceCollect;
    // Each call adds one to the count checked by the collect timer.
    m_collectTimer.start(); // a running timer starts over: taps in a row wait for the pause
}

void RecordedMealsState::showAddMealOptions(const QString &mealType)
{
    if (mealType == QLatin1String("breakfast")) qCInfo(lcUi).noquote() << QStringLiteral("clickedAddBreakfast");
    // Returns to the first page before the view opens the sheet.
    if (m_meals) m_meals->updateCurrentPage(0);
    qCInfo(lcUi).noquote() << QStringLiteral("showAddMealOptions: ") + mealType;
    emit addMealOptionsRequested(mealType);
}

QVariantList RecordedMealsState::foodInputOptionsForView() const
{
    // A missing settings controller or an unset flag counts as false.
    const bool showSearch = m_settings && m_settings->getSetting<bool>(QStringLiteral("showSearch")).value_or(false);
    const bool isBeta = m_settings && m_settings->getSetting<bool>(QStringLiteral("isBeta")).value_or(false);
    QVariantList out;
    // Only the display fields reach QML. The choice comes back as an index to chooseFoodInput,
    // which rebuilds the list to read the flags.
    for (const Option &o : foodInputOptions(showSearch, isBeta))
        out.append(QVariantMap{{QStringLiteral("emoji"), o.emoji},
                               {QStringLiteral("titleKey"), o.titleKey},
                               {QStringLiteral("subtitleKey"), o.subtitleKey},
                               {QStringLiteral("betaBadge"), o.betaBadge}});
    return out;
}

void RecordedMealsState::chooseFoodInput(int index, const QString &mealType)
{
    const bool showSearch = m_settings && m_settings->getSetting<bool>(QStringLiteral("showSearch")).value_or(false);
    // isBeta only changes betaBadge, so passing false keeps the same count and order the view was
    // shown, as long as showSearch has not changed in between.
    const QList<Option> options = foodInputOptions(showSearch, false);
    // An out-of-range index or a missing input handler is ignored.
    if (index < 0 || index >= options.size()) return;
    const Option &o = options.at(index);
    MealInputHandler *handler = m_inputs;
    if (!handler) return;
    // The section knows its meal type, so no meal-type question is asked.
    handler->showMealTypeDialog(o.isCamera, o.isBarcode, o.isManualEntry, o.isSearch, mealType);
}

// ---------------------------------------------------------------- glyphs ahead

namespace {

// The styles of the texts a day brings, as the views set them.
enum Style { MealName, MealCalories, MacroChip, SectionSummary, Figure32, Figure20, Figure12, StyleCount };

// Figure12 and any value outside the enum fall to the default of 12-point bold.
QFont fontOf(int style)
{
    switch (style) {
    case MealName: return textglyphs::styleFont(14, QFont::Medium);
    case MealCalories: return textglyphs::styleFont(13, QFont::DemiBold);
    case MacroChip: return textglyphs::styleFont(12, QFont::Medium);
    case SectionSummary: return textglyphs::styleFont(12, QFont::Normal);
    case Figure32: return textglyphs::styleFont(32, QFont::Bold);
    case Figure20: return textglyphs::styleFont(20, QFont::Bold);
    default: return textglyphs::styleFont(12, QFont::Bold);
    }
}

constexpr int kRowEmojiSize = 24; // the row's emoji, as MealListItem shows it
// The budget is in nanoseconds, here 2 ms of work per step.
constexpr qint64 kStepNs = 2'000'000; // a tap waits at most about this long for a step

} // namespace

void RecordedMealsState::prepareNearbyDays()
{
    // Once set, this flag makes every later mealsChanged rerun preparation.
    m_prepareNearby = true;
    // The strip's days: 30 back to 3 ahead of today.
    const QDate today = Clock::today();
    // Clearing replaces any days still waiting from an earlier run.
    m_daysToPrepare.clear();
    // back = -3 gives today + 3 and back = 30 gives today - 30, so 34 days are queued, the future
    // ones first.
    for (int back = -3; back <= 30; ++back) m_daysToPrepare << dayKey(today.addDays(-back));
    // A zero interval runs prepareSome on the next pass of the event loop.
    m_prepareTimer.start(0);
}

void RecordedMealsState::prepareSome()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_daysToPrepare.isEmpty() && clock.nsecsElapsed() < kStepNs) prepareDay(m_daysToPrepare.takeFirst());
    if (!m_daysToPrepare.isEmpty()) {
        // The remaining days go to another turn so that input is handled between steps.
        m_prepareTimer.start(0);
        return;
    }
    // The script garbage of the start (or of the meals that brought new
    // texts) is collected now, while nothing waits, rather than in the middle
    // of one of the next taps.
    if (std::exchange(m_preparedNew, false))
        if (QQmlEngine *engine = qmlEngine(this)) {
            engine->collectGarbage();
            m_changesSinceCollect = 0;
        }
}

void RecordedMealsState::prepareDay(const QString &day)
{
    // Without a meals controller there is nothing to prepare.
    if (!m_meals) return;
    std::array<QStringList, StyleCount> texts;
    const auto want = [&](int style, const QString &text) {
        // The key joins the style and the text, so the same text is drawn once per style. For
        // example, a meal name in MealName is keyed "0|" plus the name.
        const QString key = QString::number(style) + QLatin1Char('|') + text;
        if (m_prepared.contains(key)) return;
        m_prepared.insert(key);
        m_preparedNew = true;
        texts[style] << text;
    };
    // Every digit and sign of the day's figures in the home card's styles, once.
    const QString digits = QStringLiteral("-0123456789g");
    // The digits are keyed like any text, so after the first day they add nothing.
    for (int style : {Figure32, Figure20, Figure12, MealCalories, MacroChip, SectionSummary}) want(style, digits);

    // Falls back to a ratio of 1.0 when there is no application object.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QList<MealModel> meals = m_meals->getMealsByDate(day);
    for (const MealModel &m : meals) {
        // A throwaway row state formats the name and figures exactly as the listed rows will.
        MealListItemState row;
        row.setMeal(QVariant::fromValue(m));
        want(MealName, row.name());
        want(MealCalories, row.caloriesText(int(row.calories())));
        // Each macro becomes grams with a suffix, for example 12 becomes "12g".
        for (qint64 grams : {row.protein(), row.carbs(), row.fat()}) want(MacroChip, QString::number(grams) + u'g');
        const QString emoji = row.emoji();
        // Emoji are keyed by their text alone, without a style prefix. The image is drawn at the
        // row's size and not kept here.
        if (!m_prepared.contains(emoji)) {
            m_prepared.insert(emoji);
            m_preparedNew = true;
            EmojiGlyphs::shared().image(emoji, kRowEmojiSize, dpr, Qt::black);
        }
    }
    // The section headers' summary lines.
    for (const QString &type : MealsController::mealTypes()) want(SectionSummary, totalsOf(type, day).summary);
    // One prepare call per style, carrying only texts not drawn before; styles with nothing new
    // get an empty list.
    for (int style = 0; style < StyleCount; ++style) textglyphs::prepare(fontOf(style), texts[style]);
}
