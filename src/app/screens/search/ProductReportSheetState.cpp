/*
 * Backs one opening of the product report sheet. show creates the state without a parent under C++
 * ownership, opens the sheet and deletes the state when the sheet closes. QML sets the issue index
 * and the details, then calls submit. _submit writes one document with a server timestamp to
 * reportedProductIssues. It then closes the sheet and shows a thank-you toast in the theme's
 * colours. On failure it keeps the sheet open and shows an error toast.
 */
#include "screens/search/ProductReportSheetState.h"

#include "cloud/Database.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/AppTheme.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"

#include <QPointer>
#include <QQmlEngine>

// The order of these keys fixes the index that setIssue accepts and the order of issueLabels. The
// stored issueType is the translated label, not the key.
const QStringList ProductReportSheetState::issueKeys{
    QStringLiteral("search.incorrectNutrition"),   QStringLiteral("search.incorrectImage"),
    QStringLiteral("search.incorrectProductName"), QStringLiteral("search.incorrectServingSize"),
    QStringLiteral("search.unclearSizeInfo"),      QStringLiteral("search.otherIssue")};

ProductReportSheetState::ProductReportSheetState(ProductRecord product, QObject *parent, bool newProduct)
    : QObject(parent), m_product(std::move(product)), m_newProduct(newProduct)
{
}

ProductReportSheetState *ProductReportSheetState::show(const ProductRecord &product,
                                                       const ProductControllers &controllers, bool newProduct)
{
    auto *state = new ProductReportSheetState(product, nullptr, newProduct);
    state->setControllers(controllers);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    // The close callback deletes the state whenever the sheet goes, so the pointer that show
    // returns must not be used after that.
    const int id = Navigator::instance()->open(Navigator::Sheet, QString::fromLatin1(source),
                                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}},
                                               true, [state](const QVariant &) { state->deleteLater(); });
    state->setRouteId(id);
    return state;
}

QStringList ProductReportSheetState::issueLabels() const
{
    QStringList labels;
    for (const QString &key : issueKeys) labels << AppTranslations::tr(key);
    return labels;
}

void ProductReportSheetState::setIssue(int issue)
{
    // -1 clears the choice; with six keys the valid range is -1 to 5. Out-of-range or unchanged
    // values are ignored without a signal.
    if (issue == m_issue || issue < -1 || issue >= issueKeys.size()) return;
    m_issue = issue;
    emit issueChanged();
}

void ProductReportSheetState::setDetails(const QString &details)
{
    if (details == m_details) return;
    m_details = details;
    emit detailsChanged();
}

void ProductReportSheetState::setSubmitting(bool submitting)
{
    if (submitting == m_submitting) return;
    m_submitting = submitting;
    emit submittingChanged();
}

void ProductReportSheetState::submit() { _submit(); }

QCoro::Task<bool> ProductReportSheetState::_submit()
{
    // With no issue chosen or a write pending, this returns false and changes nothing.
    if (m_issue < 0 || m_submitting) co_return false;
    QPointer<ProductReportSheetState> self(this);
    setSubmitting(true);
    bool stored = false;
    try {
        const UserController *user = m_controllers.user;
        // A missing profile throws into the same catch as a failed write and ends in the error
        // toast.
        if (!user || !user->userModel()) throw std::runtime_error("The profile is not loaded");
        QVariantMap report{
            {QStringLiteral("userId"), user->userModel()->userId},
            {QStringLiteral("productId"), m_product.id().value_or(QString())},
            {QStringLiteral("productName"), m_product.text(QStringLiteral("product_name_ar")).value_or(QString())},
            {QStringLiteral("productNameEn"), m_product.text(QStringLiteral("product_name_en")).value_or(QString())},
            {QStringLiteral("issueType"), AppTranslations::tr(issueKeys.at(m_issue))},
            {QStringLiteral("details"), m_details},
            {QStringLiteral("timestamp"), cloud::FieldValue::serverTimestamp()},
        };
        if (m_newProduct) {
            report.remove(QStringLiteral("productNameEn"));
            const std::optional<QString> name = m_product.text(QStringLiteral("product_name_ar"));
            // A missing Arabic name is stored as null rather than as an empty string.
            report.insert(QStringLiteral("productName"), name ? QVariant(*name) : QVariant::fromValue(nullptr));
        }
        auto adding = database()->collection(QStringLiteral("reportedProductIssues")).add(report);
        co_await adding;
        stored = true;
    } catch (const std::exception &e) {
        qCWarning(lcBackend).noquote() << QStringLiteral("Error submitting product report: ") + errorText(e);
    }
    // If the state was deleted during the await, no member is touched.
    if (!self) co_return stored;
    setSubmitting(false);
    // The toast shows fixed translated text; the exception text only reaches the log.
    if (!stored) {
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("search.reportSubmitError")));
        co_return false;
    }
    // Closing runs show's callback, which only schedules deletion, so m_controllers is still
    // readable on the next lines.
    Navigator::instance()->close(m_routeId);
    const ThemeController *theme = m_controllers.theme;
    // Without a theme controller the light colours are used. The toast is inverted: primary text
    // colour as background, surface colour as text.
    const AppColorSet &colours = AppTheme::colors(theme && theme->isDarkMode());
    AppToast::Options options;
    options.backgroundColor = colours.textPrimary;
    options.colorText = colours.surface;
    AppToast::show(AppTranslations::tr(QStringLiteral("search.reportSubmitted")),
                   AppTranslations::tr(QStringLiteral("search.reportThanks")), options);
    co_return true;
}
