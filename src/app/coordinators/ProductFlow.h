#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class NavigationController;

// The product submission flow's order of screens on the root navigator and
// its ways out. Its screens open one on top of the other and never hand
// values down; the flow ends by going home (the main navigation on its home
// tab) and starts again by making a new instructions screen the only route.
class ProductFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr const char *notFoundSource = "qrc:/Nalvo/screens/camera/ProductNotFoundScreen.qml";
    static constexpr const char *instructionsSource = "qrc:/Nalvo/screens/camera/ProductPhotoInstructionsScreen.qml";
    static constexpr const char *frontExamplesSource = "qrc:/Nalvo/screens/camera/ProductFrontPhotoBufferScreen.qml";
    static constexpr const char *frontCameraSource = "qrc:/Nalvo/screens/camera/ProductFrontPhotoScreen.qml";
    static constexpr const char *nutritionExamplesSource =
        "qrc:/Nalvo/screens/camera/ProductNutritionPhotoBufferScreen.qml";
    static constexpr const char *nutritionCameraSource = "qrc:/Nalvo/screens/camera/ProductNutritionPhotoScreen.qml";
    static constexpr const char *submissionSource = "qrc:/Nalvo/screens/camera/ProductSubmissionScreen.qml";
    static constexpr const char *verdictSource = "qrc:/Nalvo/screens/camera/ProductVerdictDialog.qml";
    static constexpr const char *reviewSource = "qrc:/Nalvo/screens/camera/ProductReviewScreen.qml";
    static constexpr const char *addingSource = "qrc:/Nalvo/screens/camera/ProductAddingScreen.qml";

    explicit ProductFlow(QObject *parent = nullptr) : QObject(parent) {}

    // `_goToHomePage`: the main navigation alone, on its home tab.
    static void goHome();
    // The tabs that going home shows the first of (start-up hands them in).
    static void setTabs(NavigationController *tabs);
    // A new instructions screen as the only route.
    static void restart(const QString &barcode, const QString &mealType);
    // Counts goHome() and restart(): a wait that began before one of them
    // has nothing left to act on.
    static int generation();

    // Step 2, on top of the not-found screen.
    static void openInstructions(const QString &barcode, const QString &mealType);
    // The instructions screen's start button: the front examples, and home
    // when they are closed with their back arrow.
    static QCoro::Task<void> _startPhotoCapture(int instructionsRouteId, QString barcode, QString mealType);
    // Steps 4 to 6.
    static void openFrontCamera(const QString &barcode, const QString &mealType);
    static void openNutritionExamples(const QString &barcode, const QString &frontPhoto,
                                                  const QString &mealType);
    static void openNutritionCamera(const QString &barcode, const QString &frontPhoto,
                                                const QString &mealType);

    // The same for the screens.
    Q_INVOKABLE void home() { goHome(); }
    Q_INVOKABLE void startOver(const QString &barcode, const QString &mealType) { restart(barcode, mealType); }
    Q_INVOKABLE void instructions(const QString &barcode, const QString &mealType) { openInstructions(barcode, mealType); }
    Q_INVOKABLE void startPhotoCapture(int instructionsRouteId, const QString &barcode, const QString &mealType)
    {
        _startPhotoCapture(instructionsRouteId, barcode, mealType);
    }
    Q_INVOKABLE void frontCamera(const QString &barcode, const QString &mealType) { openFrontCamera(barcode, mealType); }
    Q_INVOKABLE void nutritionExamples(const QString &barcode, const QString &frontPhoto, const QString &mealType)
    {
        openNutritionExamples(barcode, frontPhoto, mealType);
    }
    Q_INVOKABLE void nutritionCamera(const QString &barcode, const QString &frontPhoto, const QString &mealType)
    {
        openNutritionCamera(barcode, frontPhoto, mealType);
    }
};
