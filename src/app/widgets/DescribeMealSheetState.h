#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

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

    explicit DescribeMealSheetState(QString mealType, QObject *parent = nullptr);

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

    // The request body, fields in the service's order.
    static QByteArray requestBody(const QString &description, const QString &userId, const QString &token,
                                  const QString &mealType, const QString &date, const QString &lang);
    // Nothing when the answer accepts the request; else the message to show.
    static std::optional<QString> replyError(int status, const QByteArray &body);
    // The "text_analysis_url" setting, else the embedded backend's route.
    static QUrl endpoint();
    // The current locale's language code, "ar" when there is none.
    static QString languageCode();

signals:
    void textChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    QString m_mealType;
    QString m_text;
    bool m_busy = false;
    int m_routeId = 0;
};
