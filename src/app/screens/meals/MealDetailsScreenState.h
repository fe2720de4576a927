#pragma once

#include "controllers/MealsController.h"
#include "controllers/SavedMealsController.h"
#include "models/MealModel.h"
#include "utils/KeyedListModel.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QUrl>
#include <QVariant>

#include <QCoroTask>
#include <QtQml/QQmlParserStatus>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct MealComponentRow {
    QString key;
    QString name;
    QString calories;
};

// The components of the details page. A component has no id: the key is its
// name and how many components of that name come before it.
class MealComponentsModel : public KeyedListModel<MealComponentRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by MealDetailsScreenState")
public:
    enum Roles { KeyRole = Qt::UserRole + 1, NameRole, CaloriesRole };
    explicit MealComponentsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setComponents(const QList<MealComponent> &components);

protected:
    QString keyOf(const MealComponentRow &row) const override { return row.key; }
    bool update(MealComponentRow &held, MealComponentRow &incoming) override;
};

// The logged-meal details page: its own copy of the meal's editable fields
// (name, notes, the four value texts, quantity or portion, components) until
// Save writes them, and the actions that write at once (component deletion,
// re-analysis, deletion). The page never reads the meal document again.
class MealDetailsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(SavedMealsController *saved READ saved WRITE setSaved REQUIRED)
    Q_PROPERTY(QVariant meal READ mealValue WRITE setMeal NOTIFY mealChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(QString calories READ calories NOTIFY valuesChanged)
    Q_PROPERTY(QString protein READ protein NOTIFY valuesChanged)
    Q_PROPERTY(QString carbs READ carbs NOTIFY valuesChanged)
    Q_PROPERTY(QString fat READ fat NOTIFY valuesChanged)
    Q_PROPERTY(double quantity READ quantity NOTIFY quantityChanged)
    Q_PROPERTY(QString quantityText READ quantityText NOTIFY quantityChanged)
    Q_PROPERTY(bool hasPortion READ hasPortion NOTIFY portionChanged)
    Q_PROPERTY(QVariant portion READ portionValue NOTIFY portionChanged)
    Q_PROPERTY(MealComponentsModel *components READ componentsModel CONSTANT)
    Q_PROPERTY(bool hasComponents READ hasComponents NOTIFY componentsChanged)
    Q_PROPERTY(bool isReprocessing READ isReprocessing NOTIFY isReprocessingChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool isSavedMeal READ isSavedMeal NOTIFY mealChanged)
    Q_PROPERTY(bool isAlreadySaved READ isAlreadySaved NOTIFY savedChanged)
    Q_PROPERTY(bool showHealth READ showHealth NOTIFY mealChanged)
    Q_PROPERTY(QString healthEmoji READ healthEmoji NOTIFY mealChanged)
    Q_PROPERTY(QString healthText READ healthText NOTIFY mealChanged)
    Q_PROPERTY(bool showReanalyze READ showReanalyze NOTIFY mealChanged)
    Q_PROPERTY(QString timestampText READ timestampText NOTIFY mealChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY mealChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY mealChanged)       // "" when the meal's emoji is empty
    Q_PROPERTY(bool emojiMissing READ emojiMissing NOTIFY mealChanged) // no emoji at all: a grey "🍽️"
public:
    // The page, pushed by the route name "meal-details".
    static constexpr const char *source = "qrc:/Nalvo/screens/meals/MealDetailsScreen.qml";
    static constexpr double kMinQuantity = 0.1;
    static constexpr double kMaxQuantity = 99;
    static constexpr int kMaxNameLength = 40;

    explicit MealDetailsScreenState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    SavedMealsController *saved() const { return m_saved; }
    void setSaved(SavedMealsController *c) { m_saved = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    // EditQuantityBottomSheet::formatQuantity.
    static QString _formatQuantity(double value);
    // 2026/3/7 • 3:05 PM: the date as plain numbers, the time in the locale's format.
    static QString _formatTimestamp(const QDateTime &at, const QLocale &locale);
    // A stored number as text, as stored (250, 12.5, 250.0).
    static QString valueText(const records::Num &n);
    // A value text as a number: whole when it has no decimal part. A text that
    // is not a finite number gives 0.
    static records::Num parseValue(const QString &text);
    // Sums of the components' values: whole when every added value is whole.
    static QList<records::Num> componentSums(const QList<MealComponent> &components);
    static QString healthEmojiOf(double score);

    QVariant mealValue() const { return QVariant::fromValue(m_meal); }
    void setMeal(const QVariant &meal);
    const MealModel &meal() const { return m_meal; }
    QString name() const { return m_name; }
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes);
    QString calories() const { return m_values[0]; }
    QString protein() const { return m_values[1]; }
    QString carbs() const { return m_values[2]; }
    QString fat() const { return m_values[3]; }
    double quantity() const { return m_quantity; }
    QString quantityText() const { return _formatQuantity(m_quantity); }
    bool hasPortion() const { return m_portion.has_value(); }
    const std::optional<MealPortion> &portion() const { return m_portion; }
    QVariant portionValue() const { return m_portion ? QVariant::fromValue(*m_portion) : QVariant(); }
    const QList<MealComponent> &components() const { return m_components; }
    MealComponentsModel *componentsModel() const { return m_componentRows; }
    bool hasComponents() const { return !m_components.isEmpty(); }
    bool isReprocessing() const { return m_isReprocessing; }
    bool saving() const { return m_saving; }
    bool isSavedMeal() const { return m_meal.sourceText().startsWith(QLatin1String("from_saved:")); }
    bool isAlreadySaved() const;
    bool showHealth() const;
    QString healthEmoji() const { return healthEmojiOf(m_meal.healthScoreValue()); }
    QString healthText() const;
    bool showReanalyze() const;
    QString timestampText() const;
    QString imageUrl() const { return m_meal.imageUrlText(); }
    QString emoji() const { return m_meal.emojiText(); }
    bool emojiMissing() const { return !m_meal.emoji.has_value(); }

    // The stepper: ±0.5 within 0.1..99.
    Q_INVOKABLE void _updateQuantity(bool increase);
    // The quantity keypad sheet.
    Q_INVOKABLE void _editQuantity();
    void setQuantity(double quantity);
    // A value text of one card ("calories", "protein", "carbs", "fat").
    void setValue(const QString &which, const QString &text);
    void _applyPortion(const MealPortion &portion);
    Q_INVOKABLE void applyPortion(const QVariant &portion);
    // The fields Save writes.
    QVariantMap _saveFields() const;

    // Saves the meal into the saved meals, or takes it out.
    Q_INVOKABLE void _toggleSave();
    // The name sheet, then rename.
    Q_INVOKABLE void editName();
    // The name sheet's answer: a name that is blank after trimming is ignored;
    // any other is kept as typed and the page is saved.
    Q_INVOKABLE void rename(const QString &name);
    // Save; a tap while a save is in flight does nothing.
    Q_INVOKABLE void saveMeal();
    QCoro::Task<bool> _saveMeal();
    // The value keypad for one card (only without a portion).
    Q_INVOKABLE void editValue(const QString &which);
    // The confirmation, then _deleteComponent.
    Q_INVOKABLE void askDeleteComponent(int index);
    // Removes the component and writes the rest with their sums; a failed
    // write puts the component and the previous sums back.
    QCoro::Task<bool> _deleteComponent(int index);
    // The notes sheet, then _reprocessImage.
    Q_INVOKABLE void reprocess();
    QCoro::Task<bool> _reprocessImage(QString notes);
    // The confirmation, then _deleteMeal.
    Q_INVOKABLE void askDeleteMeal();
    QCoro::Task<bool> _deleteMeal();

signals:
    void mealChanged();
    void nameChanged();
    void notesChanged();
    void valuesChanged();
    void quantityChanged();
    void portionChanged();
    void componentsChanged();
    void isReprocessingChanged();
    void savingChanged();
    void savedChanged();
    // The page closes itself (after a save, a re-analysis request or a deletion).
    void closeRequested();

private:
    // The meal log, or a throw when it is not there.
    MealsController *mealLog() const;
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    QPointer<MealsController> m_meals;
    QPointer<SavedMealsController> m_saved;
    void setValues(const QStringList &values);
    void setComponents(const QList<MealComponent> &components);
    void setReprocessing(bool on);
    MealModel m_meal;
    QString m_name;
    QString m_notes;
    QStringList m_values{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    double m_quantity = 1;
    std::optional<MealPortion> m_portion;
    QList<MealComponent> m_components;
    MealComponentsModel *m_componentRows;
    bool m_isReprocessing = false;
    bool m_saving = false;
};
