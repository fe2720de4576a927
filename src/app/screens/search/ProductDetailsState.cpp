/*
 * Backs one product details page. The amount is either a count of servings, stepped by 0.5, or a
 * custom amount in the product's unit, stepped by 5. Every nutrition figure is recomputed from the
 * record on each read. open and showViaAdding create the state without a parent under C++
 * ownership, push its QML page and delete the state once the page ends. _addToMeal builds a
 * MealModel and awaits the log write. On success it goes home, or it closes its route with true,
 * which open hands back to its caller.
 */
#include "screens/search/ProductDetailsState.h"

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "models/MealModel.h"
#include "coordinators/ProductFlow.h"
#include "screens/search/ProductReportSheetState.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"
#include "widgets/EditAmountBottomSheet.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
// True only for the exact code "en". Any other code passes false to the record's display name and
// to the meal built in _addToMeal.
bool english() { return AppTranslations::languageCode() == QLatin1String("en"); }
} // namespace

ProductDetailsState::ProductDetailsState(QVariantMap product, QString mealType, QObject *parent, bool viaAdding)
    : QObject(parent), m_record(std::move(product)), m_mealType(std::move(mealType)),
      m_unit(m_record.unit(AppTranslations::tr(QStringLiteral("search.gram")))), m_viaAdding(viaAdding)
{
    // The custom amount starts at one serving size, so switching to custom mode first shows the
    // same quantity as the default of one serving.
    m_customAmount = m_record.servingSize();
}

void ProductDetailsState::setControllers(const ProductControllers &controllers)
{
    m_controllers = controllers;
    emit controllersChanged();
}

QCoro::Task<QVariant> ProductDetailsState::open(QVariantMap product, QString mealType, ProductControllers controllers)
{
    // The state has no parent. This coroutine deletes it only after the page has produced its
    // result.
    auto *state = new ProductDetailsState(std::move(product), std::move(mealType));
    state->setControllers(controllers);
    // C++ ownership keeps the QML engine from garbage-collecting the state while the page holds it
    // as a property.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    auto *nav = Navigator::instance();
    auto shown = nav->openForResult(Navigator::Page, QString::fromLatin1(source),
                                    {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}});
    // The route id is read right after the push, so it names the page just opened. _addToMeal
    // closes the page by this id.
    state->setRouteId(nav->topRouteId());
    const QVariant result = co_await shown;
    state->deleteLater();
    co_return result;
}

int ProductDetailsState::showViaAdding(QVariantMap product, QString mealType, const ProductControllers &controllers)
{
    auto *state = new ProductDetailsState(std::move(product), std::move(mealType), nullptr, true);
    state->setControllers(controllers);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    // No coroutine awaits this page, so the close callback is what deletes the state.
    const int id = Navigator::instance()->open(Navigator::Page, QString::fromLatin1(viaAddingSource),
                                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}},
                                               false, [state](const QVariant &) { state->deleteLater(); });
    state->setRouteId(id);
    return id;
}

void ProductDetailsState::backToHome() { ProductFlow::goHome(); }

QString ProductDetailsState::displayName() const
{
    // On this path the product_name_ar field is used whatever the language on screen; it is empty
    // when the record lacks it.
    if (m_viaAdding) return m_record.text(QStringLiteral("product_name_ar")).value_or(QString());
    return m_record.displayName(english());
}

// Rounds half away from zero, e.g. a serving of 12.5 gives 13.
int ProductDetailsState::servingSizeRounded() const { return int(numfmt::roundHalfAwayFromZero(servingSize())); }

void ProductDetailsState::setUseCustomAmount(bool on)
{
    if (on == m_useCustomAmount) return;
    m_useCustomAmount = on;
    emit amountChanged();
}

void ProductDetailsState::setCustomAmount(double amount)
{
    m_customAmount = amount;
    emit amountChanged();
}

QString ProductDetailsState::amountLine() const
{
    if (m_useCustomAmount)
        return AppTranslations::tr(QStringLiteral("search.customAmountUnit"),
                                   {{QStringLiteral("amount"), numfmt::numToString(m_customAmount)},
                                    {QStringLiteral("unit"), m_unit}});
    return AppTranslations::tr(QStringLiteral("search.servingsCount"),
                               {{QStringLiteral("count"), numfmt::numToString(m_servings)}});
}

QString ProductDetailsState::stepperText() const
{
    if (m_useCustomAmount)
        return numfmt::intToString(numfmt::roundHalfAwayFromZero(m_customAmount)) + QLatin1Char(' ') + m_unit;
    return numfmt::numToString(m_servings);
}

ProductDetailsState::Nutrition ProductDetailsState::_calculateNutrition() const
{
    // Custom mode scales by the custom amount over one serving; servings mode scales by the count.
    // Example: serving 30 g with 200 kcal and custom amount 45 g gives factor 1.5 and 300 kcal.
    // 1.5 servings gives the same result. Each nutrient is rounded on its own.
    const double factor = m_useCustomAmount ? m_customAmount / servingSize() : m_servings;
    const auto scaled = [factor](const records::Num &n) { return numfmt::roundHalfAwayFromZero(n.toDouble() * factor); };
    return {scaled(m_record.calories()), scaled(m_record.protein()), scaled(m_record.carbs()), scaled(m_record.fat())};
}

bool ProductDetailsState::isBeta() const
{
    const SettingsController *settings = m_controllers.settings;
    // The QPointer reads null when the controller was never set or has been destroyed, so the
    // result is false.
    return settings && settings->isBarcodeInBeta();
}

void ProductDetailsState::increment()
{
    if (m_useCustomAmount) m_customAmount += 5;
    else m_servings += 0.5;
    emit amountChanged();
}

void ProductDetailsState::decrement()
{
    if (m_useCustomAmount) {
        // A step that would reach zero or below is refused, not clamped. 7 goes to 2 and then
        // stays; 5 stays 5; servings stop at 0.5.
        if (m_customAmount <= 5) return;
        m_customAmount -= 5;
    } else {
        if (m_servings <= 0.5) return;
        m_servings -= 0.5;
    }
    emit amountChanged();
}

void ProductDetailsState::addFullPackage()
{
    m_useCustomAmount = true;
    // The package amount is truncated to a whole number before it becomes the custom amount.
    m_customAmount = double(totalAmount());
    emit amountChanged();
}

void ProductDetailsState::editAmount()
{
    if (m_useCustomAmount) _editAmount();
}

QCoro::Task<void> ProductDetailsState::_editAmount()
{
    QPointer<ProductDetailsState> self(this);
    auto sheet = EditAmountBottomSheet::show(m_unit, m_customAmount);
    const std::optional<double> amount = co_await sheet;
    // The sheet can still be open after the page closes and the state is deleted; the QPointer
    // then reads null and the amount is dropped. A cancelled sheet gives no value and leaves the
    // amount as it was.
    if (self && amount) setCustomAmount(*amount);
}

void ProductDetailsState::setAdding(bool adding)
{
    if (adding == m_adding) return;
    m_adding = adding;
    emit addingChanged();
}

void ProductDetailsState::addToMeal() { _addToMeal(); }

QCoro::Task<bool> ProductDetailsState::_addToMeal()
{
    // A second tap while a write is pending returns false with no side effects.
    if (m_adding) co_return false;
    QPointer<ProductDetailsState> self(this);
    setAdding(true);
    bool added = false;
    try {
        UserController *user = m_controllers.user;
        MealsController *meals = m_controllers.meals;
        // A missing profile or meals controller takes the same path as a failed write: a logged
        // warning and an error toast, with the screen kept.
        if (!user || !user->userModel() || !meals) throw std::runtime_error("The profile is not loaded");
        const MealModel meal = MealModel::fromProduct(
            m_useCustomAmount, meals->selectedDate(), m_mealType, m_record.data(), user->userModel()->userId,
            m_customAmount, m_servings, english(), [](const QString &key) { return AppTranslations::tr(key); });
        auto adding = meals->addMeal(meal);
        co_await adding;
        added = true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error adding product meal: ") + errorText(e);
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), errorText(e));
    }
    // If the state was deleted during the await, no member is touched.
    if (!self) co_return added;
    setAdding(false);
    // Via the submission flow the app goes home. Otherwise the route closes with true, which open
    // returns to its caller. A route id of 0 closes nothing.
    if (added && m_viaAdding) ProductFlow::goHome();
    else if (added && m_routeId) Navigator::instance()->close(m_routeId, true);
    co_return added;
}

// viaAdding becomes the sheet's newProduct flag, so a just-submitted product is reported by its
// Arabic name only.
void ProductDetailsState::showReportIssueSheet() { ProductReportSheetState::show(m_record, m_controllers, m_viaAdding); }

void ProductDetailsState::showFullScreenImage()
{
    // A product without an image opens no viewer.
    if (imageUrl().isEmpty()) return;
    Navigator::instance()->showDialog(QString::fromLatin1(imageViewerSource), {{QStringLiteral("imageUrl"), imageUrl()}});
}
