/*
 * Drives the exercise picker. Its static helpers filter and sort the plans controller's catalogue
 * by query, muscle, bodyweight, related muscles and similarity to an exercise being replaced.
 * `rebuild` recomputes the muscle options and the result rows in the `KeyedMapModel`; it does
 * nothing before `componentComplete`, and most setters and toggles call it. `pick` is the
 * caller-side entry: it opens the picker route and converts the awaited result into exercises. On
 * the screen, `choose` and `confirmSelection` end the route through `finish`. The preview and
 * muscle sheets report back through callbacks guarded by `QPointer`.
 */
#include "screens/gym/ExercisePickerScreenState.h"

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Navigator.h"
#include "screens/gym/GymText.h"
#include "translations/AppTranslations.h"
#include "utils/Repoint.h"

#include <QJSValue>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kPickerRoute = QStringLiteral("exercise-picker");
const QString kPreviewSheet = QStringLiteral("qrc:/Nalvo/screens/gym/ExercisePreviewSheet.qml");
const QString kMuscleSheet = QStringLiteral("qrc:/Nalvo/screens/gym/MuscleFilterSheet.qml");

// Only the text is lowercased, so the needle must already be lowercase.
bool containsLower(const QString &text, const QString &needle) { return text.toLower().contains(needle); }
} // namespace

QString ExercisePickerScreenState::formatMuscle(const QString &key)
{
    // Splits on runs of underscores or whitespace and uppercases only each first letter, so
    // "lower_back" becomes "Lower Back". `SkipEmptyParts` guarantees that each piece has a first
    // character.
    static const QRegularExpression separators(QStringLiteral("[_\\s]+"));
    QStringList pieces = key.split(separators, Qt::SkipEmptyParts);
    for (QString &p : pieces) p[0] = p[0].toUpper();
    return pieces.join(QLatin1Char(' '));
}

// Primary muscle weighs most, then pattern, level, bodyweight and location. Same muscle and same
// level alone give 150; a full match gives 280.
int ExercisePickerScreenState::score(const ExerciseModel &c, const ExerciseModel &r)
{
    int s = 0;
    if (c.primaryMuscleEn == r.primaryMuscleEn) s += 100;
    if (c.primaryPattern == r.primaryPattern) s += 80;
    if (c.level == r.level) s += 50;
    if (c.isBodyweightOnly == r.isBodyweightOnly) s += 30;
    if (c.location == r.location) s += 20;
    return s;
}

QList<ExerciseModel> ExercisePickerScreenState::filtered(const QList<ExerciseModel> &catalog, const Filter &f, bool english)
{
    const QString needle = f.query.trimmed().toLower();
    QList<ExerciseModel> out;
    for (const ExerciseModel &e : catalog) {
        // The exercise being replaced never appears among its own replacements.
        if (f.replacing && e.id == f.replacing->id) continue;
        // The query matches either name in any language; when neither matches, the muscle labels
        // in the UI language are tried.
        if (!needle.isEmpty() && !containsLower(e.nameEn, needle) && !containsLower(e.nameAr, needle)) {
            const QStringList labels = e.muscleLabels(english);
            if (std::none_of(labels.cbegin(), labels.cend(), [&](const QString &l) { return containsLower(l, needle); }))
                continue;
        }
        // The related filter applies only when it is on and has muscles. An exercise passes when
        // its primary muscle or any of its muscles is listed.
        if (f.related && !f.relatedMuscles.isEmpty() && !f.relatedMuscles.contains(e.primaryMuscleEn)
            && std::none_of(e.muscles.cbegin(), e.muscles.cend(), [&](const QString &m) { return f.relatedMuscles.contains(m); }))
            continue;
        // The muscle filter compares only the English primary muscle key, exactly.
        if (f.muscle && e.primaryMuscleEn != *f.muscle) continue;
        if (f.bodyweightOnly && !e.isBodyweightOnly) continue;
        out.append(e);
    }
    const auto byName = [](const ExerciseModel &a, const ExerciseModel &b) { return a.nameEn.toLower() < b.nameEn.toLower(); };
    if (!f.replacing) {
        // Without a replacement, results are in case-insensitive English name order.
        std::stable_sort(out.begin(), out.end(), byName);
    } else {
        const ExerciseModel &r = *f.replacing;
        // With a replacement, higher scores come first and equal scores fall back to name order.
        std::stable_sort(out.begin(), out.end(), [&](const ExerciseModel &a, const ExerciseModel &b) {
            const int sa = score(a, r), sb = score(b, r);
            return sa != sb ? sa > sb : byName(a, b);
        });
    }
    return out;
}

QList<QPair<QString, QString>> ExercisePickerScreenState::muscleOptionsOf(const QList<ExerciseModel> &catalog, bool english)
{
    QList<QPair<QString, QString>> out;
    QSet<QString> seen;
    for (const ExerciseModel &e : catalog) {
        // Exercises without a primary muscle add no option, and the first exercise seen for a
        // muscle supplies its label.
        if (e.primaryMuscleEn.isEmpty() || seen.contains(e.primaryMuscleEn)) continue;
        seen.insert(e.primaryMuscleEn);
        const QString label = e.primaryMuscle(english);
        // An empty localized label falls back to the formatted key.
        out.append({e.primaryMuscleEn, label.isEmpty() ? formatMuscle(e.primaryMuscleEn) : label});
    }
    // Options are sorted by the label that is shown.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return out;
}

QList<ExerciseModel> ExercisePickerScreenState::confirmedSelection(const QStringList &selectedIds,
                                                                   const QList<ExerciseModel> &catalog)
{
    QList<ExerciseModel> out;
    // The output follows the order of selection, and ids missing from the catalogue are dropped.
    for (const QString &id : selectedIds) {
        const auto it = std::find_if(catalog.cbegin(), catalog.cend(), [&](const ExerciseModel &e) { return e.id == id; });
        if (it != catalog.cend()) out.append(*it);
    }
    return out;
}

QCoro::Task<QList<ExerciseModel>> ExercisePickerScreenState::pick(Options options)
{
    QVariantMap props{{QStringLiteral("titleKey"), options.titleKey},
                      {QStringLiteral("multiSelect"), options.multiSelect},
                      {QStringLiteral("alreadyAddedIds"), options.alreadyAddedIds},
                      {QStringLiteral("relatedMuscles"), options.relatedMuscles},
                      {QStringLiteral("relatedLabel"), options.relatedLabel}};
    // `replacing` is passed only when there is one, so the screen otherwise receives no such
    // property.
    if (options.replacing) props.insert(QStringLiteral("replacing"), QVariant::fromValue(*options.replacing));
    auto picker = Navigator::instance()->openForResult(Navigator::Page, kPickerRoute, props);
    // A single exercise or a list of them becomes the output. Any other result gives an empty
    // list.
    const QVariant result = co_await picker;
    QList<ExerciseModel> out;
    if (result.metaType() == QMetaType::fromType<ExerciseModel>()) out.append(result.value<ExerciseModel>());
    for (const QVariant &v : result.toList())
        if (v.metaType() == QMetaType::fromType<ExerciseModel>()) out.append(v.value<ExerciseModel>());
    co_return out;
}

ExercisePickerScreenState::ExercisePickerScreenState(QObject *parent) : QObject(parent), m_results(new KeyedMapModel(this)) {}

void ExercisePickerScreenState::setPlans(WorkoutPlansController *plans)
{
    if (!repoint(m_plans, plans, this)) return;
    if (plans)
        connect(plans, &WorkoutPlansController::exerciseCatalogChanged, this, [this] {
            // A replacement id that was not found earlier is retried whenever the catalogue
            // changes, before the rows are rebuilt.
            if (!m_replacing && !m_replacingId.isEmpty()) setReplacing(m_replacingId);
            rebuild();
        });
}

void ExercisePickerScreenState::setLanguage(LanguageController *language)
{
    if (repoint(m_language, language, this)) gym::followLanguage(this, language, [this] { rebuild(); });
}

void ExercisePickerScreenState::setSettings(SettingsController *settings)
{
    if (repoint(m_settings, settings, this)) gym::followNameSwitch(this, settings, [this] { rebuild(); });
}

void ExercisePickerScreenState::componentComplete()
{
    m_complete = true;
    // The related filter starts on only when related muscles were passed in.
    m_related = !m_relatedMuscles.isEmpty();
    // Replacing an exercise starts the muscle filter on that exercise's primary muscle.
    if (m_replacing && !m_replacing->primaryMuscleEn.isEmpty()) m_muscle = m_replacing->primaryMuscleEn;
    rebuild();
}

void ExercisePickerScreenState::setReplacing(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ExerciseModel>()) {
        m_replacing = value.value<ExerciseModel>();
        m_replacingId.clear();
    } else {
        m_replacingId = value.toString();
        // When the lookup fails, the id stays pending for the next catalogue change.
        m_replacing = m_plans && !m_replacingId.isEmpty() ? m_plans->getExerciseById(m_replacingId) : std::nullopt;
        if (m_replacing) {
            m_replacingId.clear();
            // Found late: start on its muscle as if it had come with the screen.
            if (m_complete && !m_replacing->primaryMuscleEn.isEmpty()) m_muscle = m_replacing->primaryMuscleEn;
        }
    }
    // This does not rebuild; the rows follow at completion or in the catalogue handler.
    emit argumentsChanged();
}

std::optional<ExerciseModel> ExercisePickerScreenState::byId(const QString &id) const
{
    if (!m_plans) return std::nullopt;
    // A missing plans controller or an unknown id gives nothing.
    const auto it = m_plans->exercisesById().constFind(id);
    if (it == m_plans->exercisesById().cend()) return std::nullopt;
    return *it;
}

ExercisePickerScreenState::Filter ExercisePickerScreenState::filter() const
{
    return {m_query, m_muscle, m_bodyweightOnly, m_related, m_relatedMuscles, m_replacing};
}

void ExercisePickerScreenState::setQuery(const QString &query)
{
    // An unchanged query skips the rebuild.
    if (query == m_query) return;
    m_query = query;
    rebuild();
}

void ExercisePickerScreenState::toggleRelated()
{
    m_related = !m_related;
    rebuild();
}

void ExercisePickerScreenState::toggleBodyweight()
{
    m_bodyweightOnly = !m_bodyweightOnly;
    rebuild();
}

void ExercisePickerScreenState::setMuscle(const QString &key)
{
    // An empty key means all muscles, with no filter.
    m_muscle = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    rebuild();
}

QString ExercisePickerScreenState::muscleLabel(const QString &key) const
{
    // A key that is not among the current options still gets a readable label.
    for (const auto &option : m_muscleOptions)
        if (option.first == key) return option.second;
    return formatMuscle(key);
}

QString ExercisePickerScreenState::muscleChipLabel() const
{
    return m_muscle ? muscleLabel(*m_muscle) : AppTranslations::tr(QStringLiteral("gym.filter_all_muscles"));
}

QVariantList ExercisePickerScreenState::muscleOptions() const
{
    QVariantList out;
    for (const auto &option : m_muscleOptions)
        out.append(QVariantMap{{QStringLiteral("value"), option.first}, {QStringLiteral("label"), option.second}});
    return out;
}

void ExercisePickerScreenState::openMuscleSheet()
{
    QPointer<ExercisePickerScreenState> self(this);
    // The "all muscles" entry carries an empty value, which `setMuscle` turns into no filter.
    QVariantList options{QVariantMap{{QStringLiteral("value"), QString()},
                                     {QStringLiteral("label"), AppTranslations::tr(QStringLiteral("gym.filter_all_muscles"))}}};
    options.append(muscleOptions());
    QVariantMap props{{QStringLiteral("options"), options},
                      {QStringLiteral("selected"), m_muscle.value_or(QString())}};
    Navigator::instance()->open(Navigator::Sheet, kMuscleSheet, props, true, [self](const QVariant &result) {
        if (self) self->muscleChosen(result);
    });
}

void ExercisePickerScreenState::muscleChosen(const QVariant &result)
{
    // A result from QML arrives as a `QJSValue` and is unwrapped. Anything that is not a map
    // leaves the filter unchanged.
    const QVariant answer = result.metaType() == QMetaType::fromType<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    if (answer.typeId() != QMetaType::QVariantMap) return; // dismissed
    setMuscle(answer.toMap().value(QStringLiteral("value")).toString());
}

void ExercisePickerScreenState::toggle(const QString &id)
{
    // Exercises already added cannot be selected.
    if (m_alreadyAddedIds.contains(id)) return;
    // When the id is not there to remove, it is appended, so selection order is kept for
    // `confirmedSelection`.
    if (!m_selectedIds.removeOne(id)) m_selectedIds.append(id);
    rebuild();
}

void ExercisePickerScreenState::clearSelection()
{
    m_selectedIds.clear();
    rebuild();
}

void ExercisePickerScreenState::finish(const QVariant &result)
{
    // A known route id closes that route with the result; otherwise the top page is popped.
    if (m_routeId > 0) Navigator::instance()->close(m_routeId, result);
    else Navigator::instance()->pop(result);
}

void ExercisePickerScreenState::confirmSelection()
{
    QVariantList result;
    // Without a plans controller the picker still closes, with an empty list.
    for (const ExerciseModel &e : confirmedSelection(m_selectedIds, m_plans ? m_plans->exerciseCatalog() : QList<ExerciseModel>()))
        result.append(QVariant::fromValue(e));
    finish(result);
}

void ExercisePickerScreenState::choose(const QString &id)
{
    // An unknown id does nothing.
    if (const std::optional<ExerciseModel> e = byId(id)) finish(QVariant::fromValue(*e));
}

void ExercisePickerScreenState::openPreview(const QString &id)
{
    const std::optional<ExerciseModel> e = byId(id);
    if (!e) return;
    const bool english = gym::englishUi();
    const Translate tr = [](const QString &key) { return AppTranslations::tr(key); };
    // In English the level key is formatted like a muscle key, so "beginner" becomes "Beginner".
    const QString level = english ? formatMuscle(e->level) : e->levelAr(tr);
    QStringList facts{e->primaryMuscle(english), level,
                      e->isBodyweightOnly ? AppTranslations::tr(QStringLiteral("gym.bodyweight")) : e->equipmentSummary(english, tr)};
    // Empty facts are removed so the sheet shows no blank entries.
    facts.removeAll(QString());
    QVariantMap props{
        {QStringLiteral("exercise"), QVariant::fromValue(*e)},
        {QStringLiteral("name"), e->name(english, SettingsController::exerciseNamesInEnglish(m_settings))},
        {QStringLiteral("facts"), facts},
        {QStringLiteral("description"), e->shortDescription(english)},
        {QStringLiteral("steps"), e->steps(english)},
        {QStringLiteral("cues"), e->cues(english)},
        {QStringLiteral("multiSelect"), m_multiSelect},
        {QStringLiteral("selected"), m_selectedIds.contains(id)},
        {QStringLiteral("alreadyAdded"), m_alreadyAddedIds.contains(id)},
    };
    QPointer<ExercisePickerScreenState> self(this);
    Navigator::instance()->open(Navigator::Sheet, kPreviewSheet, props, true, [self, id](const QVariant &result) {
        // Only an "action" result from the sheet acts on the exercise; any other result does
        // nothing.
        if (self && result.toString() == QLatin1String("action")) self->previewAction(id);
    });
}

void ExercisePickerScreenState::previewAction(const QString &id)
{
    // In multi-select the action toggles the exercise; otherwise it picks the exercise and closes
    // the picker.
    if (m_multiSelect) toggle(id);
    else choose(id);
}

void ExercisePickerScreenState::rebuild()
{
    if (!m_complete) return;
    const bool english = gym::englishUi();
    // Without a plans controller the options and rows become empty.
    const QList<ExerciseModel> catalog = m_plans ? m_plans->exerciseCatalog() : QList<ExerciseModel>();
    m_muscleOptions = muscleOptionsOf(catalog, english);
    QList<QVariantMap> rows;
    for (const ExerciseModel &e : filtered(catalog, filter(), english)) {
        const bool added = m_alreadyAddedIds.contains(e.id);
        QStringList subtitle;
        if (added) subtitle.append(AppTranslations::tr(QStringLiteral("gym.already_added")));
        // English shows the formatted key; other languages, or an exercise without a key, show the
        // localized primary muscle.
        const QString muscle = !english || e.primaryMuscleEn.isEmpty() ? e.primaryMuscle(english) : formatMuscle(e.primaryMuscleEn);
        if (!muscle.isEmpty()) subtitle.append(muscle);
        if (e.isBodyweightOnly) subtitle.append(AppTranslations::tr(QStringLiteral("gym.bodyweight")));
        rows.append({{QStringLiteral("key"), e.id},
                     {QStringLiteral("name"), e.name(english, SettingsController::exerciseNamesInEnglish(m_settings))},
                     {QStringLiteral("subtitle"), subtitle.join(QStringLiteral(" · "))},
                     {QStringLiteral("imgLink"), e.imgLink},
                     {QStringLiteral("added"), added},
                     {QStringLiteral("picked"), m_selectedIds.contains(e.id)}});
    }
    // `changed` follows the new rows, so the muscle chip and options are read after the rebuild.
    m_results->setRows(rows);
    emit changed();
}
