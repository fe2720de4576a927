/*
 * Orders the product submission screens on the shared Navigator. A file-level generation counter
 * rises on every goHome and restart, so a wait that began earlier, such as the one in
 * _startPhotoCapture, can see it has been overtaken. Each instructions route is registered so that
 * a refused back key there goes home; the registry drops routes that are no longer on the
 * navigator. The other steps push screens with the barcode and meal type, and the nutrition steps
 * also pass the front photo path.
 */
#include "coordinators/ProductFlow.h"

#include "controllers/NavigationController.h"
#include "facility/Navigator.h"

#include <QPointer>
#include <QSet>

namespace {
int g_generation = 0;
QPointer<NavigationController> g_tabs;

// The back key on an instructions screen goes home.
void watchInstructions(int routeId)
{
    // Both connections are made on the first call only; the lambdas use these statics directly, so
    // later calls just add route ids.
    static QSet<int> routes;
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(Navigator::instance(), &Navigator::backRefused, [](int id) {
            if (routes.contains(id)) ProductFlow::goHome();
        });
        // Runs on every depth change and erases ids the navigator no longer holds, so the set only
        // names routes still on the stack.
        QObject::connect(Navigator::instance(), &Navigator::depthChanged, [] {
            for (auto it = routes.begin(); it != routes.end();)
                it = Navigator::instance()->contains(*it) ? std::next(it) : routes.erase(it);
        });
    }
    routes.insert(routeId);
}

QVariantMap args(const QString &barcode, const QString &mealType, const QString &frontPhoto = {})
{
    QVariantMap props{{QStringLiteral("barcode"), barcode}, {QStringLiteral("mealType"), mealType}};
    // The key is omitted when empty: args("123", "lunch") gives two keys, with a photo path it
    // gives three.
    if (!frontPhoto.isEmpty()) props.insert(QStringLiteral("frontPhotoPath"), frontPhoto);
    return props;
}
} // namespace

int ProductFlow::generation() { return g_generation; }

void ProductFlow::setTabs(NavigationController *tabs) { g_tabs = tabs; }

void ProductFlow::goHome()
{
    // Bumped before popping: popToHome closes the front examples, which resumes
    // _startPhotoCapture, and the new generation makes it return instead of calling goHome a
    // second time.
    ++g_generation;
    Navigator::instance()->popToHome();
    // The tabs are only switched if they still exist; without setTabs only the navigator is
    // popped.
    if (g_tabs) g_tabs->changePage(0);
}

void ProductFlow::restart(const QString &barcode, const QString &mealType)
{
    ++g_generation;
    watchInstructions(
        Navigator::instance()->replaceAll(QString::fromLatin1(instructionsSource), args(barcode, mealType), true));
}

void ProductFlow::openInstructions(const QString &barcode, const QString &mealType)
{
    watchInstructions(Navigator::instance()->pushGuarded(QString::fromLatin1(instructionsSource), args(barcode, mealType)));
}

QCoro::Task<void> ProductFlow::_startPhotoCapture(int instructionsRouteId, QString barcode, QString mealType)
{
    // Taken before the examples open so a restart or goHome during the wait changes it.
    const int generation = g_generation;
    auto examples = Navigator::instance()->openForResult(Navigator::Page, QString::fromLatin1(frontExamplesSource),
                                                         args(barcode, mealType));
    co_await examples;
    // Replaced meanwhile (restart, home): that already decided where to go.
    if (generation != g_generation || !Navigator::instance()->contains(instructionsRouteId)) co_return;
    // Reaching here means the examples were closed while this flow's instructions screen was still
    // on the navigator.
    goHome();
}

void ProductFlow::openFrontCamera(const QString &barcode, const QString &mealType)
{
    Navigator::instance()->push(QString::fromLatin1(frontCameraSource), args(barcode, mealType));
}

void ProductFlow::openNutritionExamples(const QString &barcode, const QString &frontPhoto, const QString &mealType)
{
    Navigator::instance()->push(QString::fromLatin1(nutritionExamplesSource), args(barcode, mealType, frontPhoto));
}

void ProductFlow::openNutritionCamera(const QString &barcode, const QString &frontPhoto, const QString &mealType)
{
    Navigator::instance()->push(QString::fromLatin1(nutritionCameraSource), args(barcode, mealType, frontPhoto));
}
