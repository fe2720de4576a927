#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens the recipe page of a catalogue recipe once the catalogue has
// arrived, optionally with one of its dialogs or the full-screen picture on
// top, as the page's own actions would.
class RecipesPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    // mode: "" (the page), "end" (scrolled to its end), "servings", "date",
    // "mealType" or "fullscreen".
    Q_INVOKABLE void openDetails(const QString &recipeId, const QString &mode);
    // Sends a feedback as the form would, so the tab shows its thank-you card.
    Q_INVOKABLE void sendFeedback();

private:
    bool tryOpen(const QString &recipeId, const QString &mode);
    void scrollToEnd(int attempt);
};
