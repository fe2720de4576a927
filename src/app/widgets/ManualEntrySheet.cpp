/*
 * Backs the manual meal sheet: setField and selectEmoji fill m_fields, filtering number text as it
 * arrives, and emit changed so the view reads them again. save runs validate into m_errors, stops
 * on any error, and otherwise builds a completed MealModel with buildMeal and writes it through
 * the meals controller under runBusy, which drives m_busy. show creates the sheet, opens it
 * through the Navigator and stores the route id that a successful write uses to close it. The
 * static helpers keep no state, so the checks and the meal can be computed apart from any sheet.
 */
#include "widgets/ManualEntrySheet.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/BusyAction.h"
#include "services/AppToast.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

const QStringList &ManualEntrySheet::foodEmojis()
{
    // Built once, on the first call, and shared by every later call; each code point becomes a
    // string of that one code point.
    static const QStringList list = [] {
        // One code point each; positions 39 and 40 repeat 16 and 14.
        static const char32_t codes[] = {
            0x1F957, 0x1F958, 0x1F372, 0x1F96A, 0x1F959, 0x1F32E, 0x1F32F, 0x1F35C, 0x1F35D, 0x1F35B,
            0x1F35A, 0x1F371, 0x1F95F, 0x1F968, 0x1F956, 0x1F950, 0x1F96F, 0x1F95E, 0x1F9C7, 0x1F953,
            0x1F373, 0x1F95A, 0x1F9C0, 0x1F969, 0x1F357, 0x1F356, 0x1F354, 0x1F32D, 0x1F951, 0x1F96C,
            0x1F966, 0x1F952, 0x1F336, 0x1F955, 0x1F9C4, 0x1F9C5, 0x1F954, 0x1F360, 0x1F950, 0x1F968,
        };
        QStringList out;
        for (char32_t c : codes) out << QString::fromUcs4(&c, 1);
        return out;
    }();
    return list;
}

QString ManualEntrySheet::filterNumberInput(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) out += c;
    return out;
}

std::optional<records::Num> ManualEntrySheet::parseNumber(const QString &text, double max)
{
    // At least one digit, then at most one point and more digits: "12", "12." and "0.5" match,
    // while "", ".5" and "1.2.3" do not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+\\.?[0-9]*$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    if (!text.contains(QLatin1Char('.'))) {
        // Digits only: anything that does not fit 64 bits is beyond max anyway.
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        // Example: "10001" with max 10000 gives nothing, while "10000" gives the integer 10000.
        if (!ok || double(v) > max) return std::nullopt;
        return records::Num::integer(v);
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Reals are checked against max as well: "9999.5" with max 10000 gives the real 9999.5, and
    // "10000.1" gives nothing.
    if (!ok || !std::isfinite(v) || v > max) return std::nullopt;
    return records::Num::real(v);
}

ManualEntrySheet::Errors ManualEntrySheet::validate(const Fields &fields)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+\\.?[0-9]*$"));
    const QString tooLarge = QStringLiteral("widget.valueTooLarge");
    Errors e;
    // The first failing check wins: empty, then not a plain number, then beyond kMaxCalories.
    if (fields.calories.isEmpty()) e.calories = QStringLiteral("widget.caloriesRequired");
    else if (!pattern.match(fields.calories).hasMatch()) e.calories = QStringLiteral("widget.englishNumbersOnly");
    else if (!parseNumber(fields.calories, kMaxCalories)) e.calories = tooLarge;
    // Macros are optional and read as 0 when they are not a number; only a
    // number beyond the field's maximum is refused.
    const auto macro = [&](const QString &text) {
        // An empty or non-number macro fails the pattern and gets no error; "1500" passes the
        // pattern but parses to nothing under the 1000 gram maximum, so it gets tooLarge.
        return pattern.match(text).hasMatch() && !parseNumber(text, kMaxMacroGrams) ? tooLarge : QString();
    };
    e.protein = macro(fields.protein);
    e.carbs = macro(fields.carbs);
    e.fat = macro(fields.fat);
    return e;
}

MealModel ManualEntrySheet::buildMeal(const Fields &fields, const QString &mealType, const QString &userId,
                                      const QString &dayKey, const QDateTime &now, const QString &defaultName)
{
    const auto macro = [](const QString &text) {
        // A macro that is empty, not a number or too large is stored as the integer 0.
        return parseNumber(text, kMaxMacroGrams).value_or(records::Num::integer(0));
    };
    MealModel m = MealModel::create();
    // The id that create set is cleared, so the meal is handed on without one.
    m.id.clear();
    m.userId = userId;
    m.date = dayKey;
    m.timestamp = now;
    m.name = fields.name.isEmpty() ? defaultName : fields.name;
    // Save only calls this after validate passed, so the 0 fallback is reached only by other
    // callers.
    m.calories = parseNumber(fields.calories, kMaxCalories).value_or(records::Num::integer(0));
    m.protein = macro(fields.protein);
    m.carbs = macro(fields.carbs);
    m.fat = macro(fields.fat);
    m.mealType = mealType;
    m.source = QStringLiteral("manual_entry");
    m.emoji = fields.emoji.isEmpty() ? plateEmoji() : fields.emoji;
    m.quantity = records::Num::integer(1);
    m.components.clear();
    m.healthScore = records::Num::integer(0);
    m.reactions.clear();
    m.status = QStringLiteral("completed");
    return m;
}

ManualEntrySheet *ManualEntrySheet::show(const QString &mealType, UserController *user, MealsController *meals)
{
    // Parented to the Navigator so it outlives the caller; the close callback passed to open
    // deletes it later.
    auto *sheet = new ManualEntrySheet(mealType, user, meals, Navigator::instance());
    const int id = Navigator::instance()->open(Navigator::Sheet, QString::fromLatin1(source),
                                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(sheet)}}, true,
                                               [sheet](const QVariant &) { sheet->deleteLater(); });
    // The route id is known only after open returns; the done handler in saveMeal needs it to
    // close the sheet and skips closing while it is 0.
    sheet->setRouteId(id);
    return sheet;
}

ManualEntrySheet::ManualEntrySheet(QString mealType, UserController *user, MealsController *meals, QObject *parent)
    : QObject(parent), m_mealType(std::move(mealType)), m_user(user), m_meals(meals)
{
}

void ManualEntrySheet::setField(const QString &field, const QString &text)
{
    // An unknown field name returns below without emitting changed.
    if (field == QLatin1String("name")) m_fields.name = text;
    else if (field == QLatin1String("calories")) m_fields.calories = filterNumberInput(text);
    else if (field == QLatin1String("protein")) m_fields.protein = filterNumberInput(text);
    else if (field == QLatin1String("carbs")) m_fields.carbs = filterNumberInput(text);
    else if (field == QLatin1String("fat")) m_fields.fat = filterNumberInput(text);
    else return;
    // Always: a field showing dropped characters must take the filtered text back.
    emit changed();
}

void ManualEntrySheet::selectEmoji(const QString &emoji)
{
    m_fields.emoji = emoji;
    emit changed();
}

// The task is dropped; QCoro tasks start at once, so the save runs on its own and its result is
// not read.
void ManualEntrySheet::save() { saveMeal(); }

QCoro::Task<bool> ManualEntrySheet::saveMeal()
{
    // A save already in flight returns false, so a second tap does not write a second meal.
    if (m_busy) co_return false;
    m_errors = validate(m_fields);
    // Emitted before the check so the view shows the new error keys or clears old ones.
    emit changed();
    if (m_errors.any()) co_return false;
    UserController *user = m_user;
    MealsController *meals = m_meals;
    // A controller that is gone or a missing user model yields false without any write.
    if (!user || !user->userModel() || !meals) co_return false;

    // The meal goes into the day the meals controller has selected at this moment, stamped with
    // the current Clock time.
    const MealModel meal = buildMeal(m_fields, m_mealType, user->userModel()->userId, meals->selectedDate(),
                                     Clock::now(), AppTranslations::tr(QString::fromLatin1("widget.manualSource")));
    // The write task captures only this QPointer and a copy of the meal, not the raw pointers read
    // above.
    QPointer<MealsController> store(meals);
    auto saving = runBusy(this, [this](bool busy) {
            m_busy = busy;
            emit changed();
        },
        [store, meal]() -> QCoro::Task<void> {
            auto adding = store->addMeal(meal);
            co_await adding;
        },
        // The store has printed the error; the sheet stays so nothing typed is lost.
        {.failed = [](const std::exception &) {
             AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")),
                             AppTranslations::tr(QString::fromLatin1("widget.saveMealError")));
         },
         .done = [this] {
             // Reached only after a successful write; a route id of 0 means the sheet was not
             // opened through show.
             if (m_routeId) Navigator::instance()->close(m_routeId);
         }});
    co_return co_await saving;
}
