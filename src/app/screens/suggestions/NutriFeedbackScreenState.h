#pragma once

#include "controllers/NutriFeedbackController.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The nutrition feedback form: areas picked in order, a suggestion, and the
// send that closes the form once it is written.
class NutriFeedbackScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NutriFeedbackController *feedback MEMBER m_controller REQUIRED)
    Q_PROPERTY(QVariantList areas READ areas CONSTANT)
    Q_PROPERTY(QStringList selectedAreas READ selectedAreas NOTIFY selectedAreasChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY textChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    explicit NutriFeedbackScreenState(QObject *parent = nullptr);

    // {id, labelKey} in display order.
    static QVariantList areas();
    QStringList selectedAreas() const { return m_selected; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool canSubmit() const { return !m_text.trimmed().isEmpty(); }
    bool submitting() const { return m_submitting; }

    Q_INVOKABLE void toggleArea(const QString &id);
    Q_INVOKABLE void submit() { _submit(); }
    QCoro::Task<void> _submit();

signals:
    void selectedAreasChanged();
    void textChanged();
    void submittingChanged();
    // The feedback was written: the form closes.
    void closeRequested();

private:
    void setSubmitting(bool submitting);

    QPointer<NutriFeedbackController> m_controller;
    QStringList m_selected;
    QString m_text;
    bool m_submitting = false;
};
