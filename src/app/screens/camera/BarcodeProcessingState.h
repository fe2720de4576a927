#pragma once

#include "screens/search/ProductControllers.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// The lookup of one scanned code (BarcodeProcessingScreen): asks the lookup
// service, reads the product, and opens its details or the not-found page.
// The screen's result is the details screen's (true when a meal was added),
// else false.
//
// Only the service's answer that it lacks the code (a 404, or a 200 that is
// not a success), or a product id without a document, opens the not-found
// page. Anything else that fails (no answer, a time-out, another status, a
// body that is not a JSON object, no profile, no ID token) is a failure: a
// red toast, and the screen closes with false so that scanning resumes.
class BarcodeProcessingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scanner")
    Q_PROPERTY(QString barcode READ barcode CONSTANT)
public:
    enum class Outcome { Pending, ProductShown, NotFound, Failed };
    static constexpr const char *source = "qrc:/Nalvo/screens/camera/BarcodeProcessingScreen.qml";
    static constexpr const char *notFoundSource = "qrc:/Nalvo/screens/camera/ProductNotFoundScreen.qml";

    BarcodeProcessingState(QString barcode, QString mealType, QObject *parent = nullptr);
    // The profile the lookup is for, handed on to the product page.
    void setControllers(const ProductControllers &controllers) { m_controllers = controllers; }

    QString barcode() const { return m_barcode; }
    Outcome outcome() const { return m_outcome; }

    // Runs the lookup for the screen of `routeId`.
    void start(int routeId);
    QCoro::Task<void> _processBarcode();

private:
    // The screen is still open.
    bool mounted() const;
    void fail(const QString &message);
    void finish(const QVariant &result);

    QString m_barcode;
    QString m_mealType;
    int m_routeId = 0;
    Outcome m_outcome = Outcome::Pending;
    ProductControllers m_controllers;
};
