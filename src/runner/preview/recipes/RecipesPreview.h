#pragma once

#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Opens the recipe page of a catalogue recipe once the catalogue has
// arrived, optionally with one of its dialogs or the full-screen picture on
// top, as the page's own actions would.
class RecipesPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecipesController *recipes MEMBER m_recipes REQUIRED)
    Q_PROPERTY(NutriFeedbackController *feedback MEMBER m_feedback REQUIRED)
public:
    using QObject::QObject;
    // mode: "" (the page), "end" (scrolled to its end), "servings", "date",
    // "mealType" or "fullscreen".
    Q_INVOKABLE void openDetails(const QString &recipeId, const QString &mode);
    // Sends a feedback as the form would, so the tab shows its thank-you card.
    Q_INVOKABLE void sendFeedback();
    // Pushes a recipe list route, then sets its filters as a user would once
    // the catalogue is there. setup: tags, query, sort; remove: true opens
    // the remove dialog of the first card.
    Q_INVOKABLE void openList(const QString &route, const QVariantMap &props, const QVariantMap &setup);

private:
    QPointer<RecipesController> m_recipes;
    QPointer<NutriFeedbackController> m_feedback;
    bool tryOpen(const QString &recipeId, const QString &mode);
    void scrollToEnd(int attempt);
    void applySetup(const QVariantMap &setup, int attempt);
};
