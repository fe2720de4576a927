#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class MealsController;
class SettingsController;

// The meals tab: the selected day's meals in four meal-type sections, each
// with its totals, and the options of the how-to-add sheet.
class RecordedMealsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{mealType, emoji, labelKey, calories, protein, carbs, fat, meals: [MealModel]}]
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
public:
    struct Option {
        QString emoji;
        QString titleKey;
        QString subtitleKey;
        bool betaBadge = false;
        // The road's arguments for MealInputHandler::showMealTypeDialog.
        bool isCamera = true;
        bool isBarcode = false;
        bool isSearch = false;
        bool isManualEntry = false;
    };
    // The sheet's options for the remote flags "showSearch" and "isBeta".
    static QList<Option> foodInputOptions(bool showSearch, bool isBeta);
    // The label key and emoji of a section (Ramadan renames two of them).
    static QPair<QString, QString> sectionLabel(const QString &mealType, bool ramadan);

    explicit RecordedMealsState(QObject *parent = nullptr);

    QVariantList sections() const { return m_sections; }

    // The add button of a section: back to the first page, then the sheet.
    Q_INVOKABLE void showAddMealOptions(const QString &mealType);
    Q_INVOKABLE QVariantList foodInputOptionsForView() const;
    // An option of the sheet was chosen for a section's meal type.
    Q_INVOKABLE void chooseFoodInput(int index, const QString &mealType);
    Q_INVOKABLE void recompute();

signals:
    void sectionsChanged();
    // The view opens the sheet when it hears this.
    void addMealOptionsRequested(const QString &mealType);

private:
    QPointer<MealsController> m_meals;
    QPointer<SettingsController> m_settings;
    QVariantList m_sections;
};
