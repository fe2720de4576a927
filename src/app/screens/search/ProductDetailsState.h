#pragma once

#include "models/ProductRecord.h"
#include "screens/search/ProductControllers.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// One product on ProductDetailsScreen: the amount as servings or as a custom
// amount in the product's unit, the nutrition for it, and adding it to the
// log as one meal. The figures are derived from the record on every read.
class ProductDetailsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened with ProductDetailsState::open")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
    Q_PROPERTY(QString servingSizeUnit READ servingSizeUnit CONSTANT)
    Q_PROPERTY(int servingSizeRounded READ servingSizeRounded CONSTANT)
    Q_PROPERTY(int totalAmount READ totalAmount CONSTANT)
    Q_PROPERTY(bool useCustomAmount READ useCustomAmount WRITE setUseCustomAmount NOTIFY amountChanged)
    Q_PROPERTY(double customAmount READ customAmount NOTIFY amountChanged)
    Q_PROPERTY(double servings READ servings NOTIFY amountChanged)
    Q_PROPERTY(QString amountLine READ amountLine NOTIFY amountChanged)
    Q_PROPERTY(QString stepperText READ stepperText NOTIFY amountChanged)
    Q_PROPERTY(int calories READ calories NOTIFY amountChanged)
    Q_PROPERTY(int protein READ protein NOTIFY amountChanged)
    Q_PROPERTY(int carbs READ carbs NOTIFY amountChanged)
    Q_PROPERTY(int fat READ fat NOTIFY amountChanged)
    Q_PROPERTY(bool isBeta READ isBeta NOTIFY controllersChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
    // Reached at the end of the product submission flow: no way back into
    // it, the Arabic name in both languages, and home after adding.
    Q_PROPERTY(bool viaAdding READ viaAdding CONSTANT)
public:
    static constexpr const char *source = "qrc:/Nalvo/screens/search/ProductDetailsScreen.qml";
    static constexpr const char *reportSheetSource = "qrc:/Nalvo/screens/search/ProductReportSheet.qml";
    static constexpr const char *imageViewerSource = "qrc:/Nalvo/screens/search/ProductImageViewer.qml";

    struct Nutrition {
        qint64 calories = 0, protein = 0, carbs = 0, fat = 0;
    };

    // `product`: the document's data with its `id`.
    ProductDetailsState(QVariantMap product, QString mealType, QObject *parent = nullptr, bool viaAdding = false);

    // Pushes the details screen and waits: true when a meal was added, else
    // nothing.
    static QCoro::Task<QVariant> open(QVariantMap product, QString mealType, ProductControllers controllers);
    // ProductDetailsViaAddingScreen, a page that refuses the back key; its id.
    static int showViaAdding(QVariantMap product, QString mealType, const ProductControllers &controllers);
    // The profile and log a meal goes to, the beta flag, the report sheet's.
    void setControllers(const ProductControllers &controllers);
    static constexpr const char *viaAddingSource = "qrc:/Nalvo/screens/search/ProductDetailsViaAddingScreen.qml";
    bool viaAdding() const { return m_viaAdding; }
    Q_INVOKABLE void backToHome();

    const ProductRecord &record() const { return m_record; }
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    QString displayName() const;
    QString imageUrl() const { return m_record.imageLink().value_or(QString()); }
    QString servingSizeUnit() const { return m_unit; }
    double servingSize() const { return m_record.servingSize(); }
    int servingSizeRounded() const;
    double totalServings() const { return m_record.packageServings(); }
    int totalAmount() const { return int(m_record.packageAmount()); }
    bool useCustomAmount() const { return m_useCustomAmount; }
    void setUseCustomAmount(bool on);
    double customAmount() const { return m_customAmount; }
    void setCustomAmount(double amount);
    double servings() const { return m_servings; }
    // "@amount @unit" or "@count servings", numbers with at least one decimal.
    QString amountLine() const;
    // The stepper's value: "150 g" or "1.5".
    QString stepperText() const;
    Nutrition _calculateNutrition() const;
    int calories() const { return int(_calculateNutrition().calories); }
    int protein() const { return int(_calculateNutrition().protein); }
    int carbs() const { return int(_calculateNutrition().carbs); }
    int fat() const { return int(_calculateNutrition().fat); }
    bool isBeta() const;
    bool adding() const { return m_adding; }

    Q_INVOKABLE void increment();
    Q_INVOKABLE void decrement();
    Q_INVOKABLE void addFullPackage();
    // The keypad sheet, custom-amount mode only.
    Q_INVOKABLE void editAmount();
    QCoro::Task<void> _editAmount();
    Q_INVOKABLE void addToMeal();
    // True when the meal was stored (the screen then closes with true); a
    // failure shows a red toast and keeps the screen with its choices.
    QCoro::Task<bool> _addToMeal();
    Q_INVOKABLE void showReportIssueSheet();
    Q_INVOKABLE void showFullScreenImage();

signals:
    void amountChanged();
    void addingChanged();
    void controllersChanged();

private:
    void setAdding(bool adding);

    ProductRecord m_record;
    QString m_mealType;
    QString m_unit;
    bool m_useCustomAmount = false;
    double m_customAmount = 0;
    double m_servings = 1.0;
    bool m_adding = false;
    int m_routeId = 0;
    bool m_viaAdding = false;
    ProductControllers m_controllers;
};
