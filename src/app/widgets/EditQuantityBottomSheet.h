#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The quantity keypad sheet: a decimal between 0.1 and 99 with at most two
// decimals, typed or picked from seven presets. It writes nothing: the caller
// gets the quantity, or nothing when the sheet was closed without Done.
class EditQuantityBottomSheet : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EditQuantityBottomSheetState)
    Q_PROPERTY(double initialQuantity WRITE setInitialQuantity READ initialQuantity NOTIFY valueChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString shownValue READ shownValue NOTIFY valueChanged)  // "0" when empty
    Q_PROPERTY(bool canSave READ canSave NOTIFY valueChanged)
    Q_PROPERTY(bool dotEnabled READ dotEnabled NOTIFY valueChanged)
    Q_PROPERTY(int selectedPreset READ selectedPreset NOTIFY valueChanged) // -1 when none
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
public:
    static constexpr double kMin = 0.1;
    static constexpr double kMax = 99;
    // Longest text the value box takes ("99.99" and a leading zero).
    static constexpr int kMaxLength = 6;
    static constexpr const char *source = "qrc:/Nalvo/widgets/EditQuantityBottomSheet.qml";

    using QObject::QObject;

    static QCoro::Task<std::optional<double>> show(double initialQuantity);
    static QList<double> presetValues();
    // A whole number without decimals, else two decimals with one trailing
    // "0" dropped (1.5, 1.25, 0.33): the quantity texts of the meal pages.
    static QString formatQuantity(double value);

    double initialQuantity() const { return m_initial; }
    void setInitialQuantity(double quantity);
    QString value() const { return m_value; }
    QString shownValue() const { return m_value.isEmpty() ? QStringLiteral("0") : m_value; }
    std::optional<double> _parsed() const;
    bool canSave() const;
    bool dotEnabled() const { return !m_value.contains(QLatin1Char('.')); }
    int selectedPreset() const;
    QStringList presetLabels() const;

    Q_INVOKABLE void _appendDigit(int digit);
    Q_INVOKABLE void _appendDot();
    Q_INVOKABLE void _backspace();
    Q_INVOKABLE void _selectPreset(int index);

signals:
    void valueChanged();

private:
    void set(const QString &value);
    double m_initial = 1;
    QString m_value;
    bool m_replaceOnInput = true;
};
