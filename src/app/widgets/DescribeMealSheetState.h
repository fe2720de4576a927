#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class MealsController;

// One opening of the description sheet: the typed text and the busy flag.
// Sending posts the description to the text-analysis service, which creates
// the meal; the sheet closes once the service has accepted it ("processing")
// and stays open with its text and an error toast otherwise.
class DescribeMealSheetState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mealType READ mealType CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr int kMaxLength = 400;

    // `meals` gives the day the description is logged for.
    DescribeMealSheetState(QString mealType, MealsController *meals, QObject *parent = nullptr);

    QString mealType() const { return m_mealType; }
    QString text() const { return m_text; }
    // Longer texts are cut at kMaxLength.
    void setText(const QString &text);
    bool busy() const { return m_busy; }
    int maxLength() const { return kMaxLength; }
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    // The button: nothing for an empty (or blank) text or while busy.
    Q_INVOKABLE void submit();
    // The send itself; true when the service accepted the description.
    QCoro::Task<bool> send();

    // The current locale's language code, "ar" when there is none.
    static QString languageCode();

signals:
    void textChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    QString m_mealType;
    QPointer<MealsController> m_meals;
    QString m_text;
    bool m_busy = false;
    int m_routeId = 0;
};
