#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The amount keypad sheet: a whole amount of at most three digits in the
// product's unit. It writes nothing: the caller gets the amount (above 0), or
// nothing when the sheet was closed without Done.
class EditAmountBottomSheet : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EditAmountBottomSheetState)
    Q_PROPERTY(double initialAmount READ initialAmount WRITE setInitialAmount NOTIFY valueChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY valueChanged)
public:
    static constexpr int kMaxDigits = 3;
    static constexpr const char *source = "qrc:/Nalvo/widgets/EditAmountBottomSheet.qml";

    using QObject::QObject;

    static QCoro::Task<std::optional<double>> show(QString unit, double amount);

    double initialAmount() const { return m_initial; }
    // Rounded to a whole number, within 0..999.
    void setInitialAmount(double amount);
    QString value() const { return m_value; }
    bool canSave() const { return m_value.toInt() > 0; }
    Q_INVOKABLE void pressDigit(int digit);
    Q_INVOKABLE void backspace();

signals:
    void valueChanged();

private:
    void set(const QString &value);
    double m_initial = 0;
    QString m_value = QStringLiteral("0");
};
