#pragma once

#include "controllers/AssistantController.h"
#include "controllers/LanguageController.h"
#include "controllers/UserController.h"
#include "models/Assistant.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The texts and pictures of the two welcome sheets, read when a sheet opens.
class GuideSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user MEMBER m_user NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(QVariant coach READ coach NOTIFY wiringChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY wiringChanged)
    Q_PROPERTY(QString body READ body NOTIFY wiringChanged)
    Q_PROPERTY(QVariantList features READ features NOTIFY wiringChanged)
public:
    explicit GuideSheetState(QObject *parent = nullptr);

    static QString greetingFor(const QString &firstWord);
    static QString bodyFor(const Assistant &coach, bool arabic);
    // The four rows of the version-2 sheet: icon, image, title, subtitle.
    static QVariantList featureRows(const QString &personalEmoji, const std::optional<Assistant> &chosenCoach);

    AssistantController *assistants() const { return m_assistants; }
    // The coach is read once, when the sheet gets the catalogue.
    void setAssistants(AssistantController *assistants);

    QVariant coach() const { return QVariant::fromValue(m_coach); }
    QString greeting() const;
    QString body() const;
    QVariantList features() const;

    // The sheets' buttons, after the sheet has closed.
    Q_INVOKABLE void startTour() const;
    Q_INVOKABLE void openGuide() const;

signals:
    void wiringChanged();

private:
    QPointer<UserController> m_user;
    QPointer<LanguageController> m_language;
    QPointer<AssistantController> m_assistants;
    Assistant m_coach = currentAssistant(nullptr);
};
