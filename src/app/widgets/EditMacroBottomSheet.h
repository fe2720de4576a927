#pragma once

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The keypad sheet in which one nutrition value is typed as a whole number.
// It writes nothing: the caller gets the typed digits, or nothing when the
// sheet was closed without Done.
class EditMacroBottomSheet : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EditMacroBottomSheetState)
    Q_PROPERTY(QString value READ value WRITE setInitialValue NOTIFY valueChanged)
public:
    static constexpr int kMaxDigits = 4;
    static constexpr const char *source = "qrc:/Nalvo/widgets/EditMacroBottomSheet.qml";

    using QObject::QObject;

    static QCoro::Task<std::optional<QString>> show(QColor color, QString currentValue, QString icon, QString label);

    QString value() const { return m_value; }
    // The opening value, reduced to its digits ("150g" opens as "150").
    void setInitialValue(const QString &currentValue);
    // The whole-number keypad rules both digit sheets share: a digit
    // replaces a lone "0", else is appended up to `maxDigits`; backspace
    // leaves "0" when no digit would remain.
    static QString withDigit(const QString &value, int digit, int maxDigits);
    static QString withoutLastDigit(const QString &value);
    Q_INVOKABLE void pressDigit(int digit);
    Q_INVOKABLE void backspace();

signals:
    void valueChanged();

private:
    void set(const QString &value);
    QString m_value;
};
