#pragma once

#include "models/Assistant.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The texts and pictures of the two welcome sheets, read when a sheet opens.
class GuideSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant coach READ coach CONSTANT)
    Q_PROPERTY(QString greeting READ greeting CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QVariantList features READ features CONSTANT)
public:
    explicit GuideSheetState(QObject *parent = nullptr);

    // The name trimmed, its first piece between single spaces.
    static QString firstWord(const QString &name);
    // The signed-in user's first word, empty without a profile.
    static QString userFirstWord();
    // "guide.welcome.coach_role.f" or ".m", by the coach's gender.
    static QString coachRole(const Assistant &coach);
    static QString greetingFor(const QString &firstWord);
    static QString bodyFor(const Assistant &coach, bool arabic);
    // The four rows of the version-2 sheet: icon, image, title, subtitle.
    static QVariantList featureRows(const QString &personalEmoji, const std::optional<Assistant> &chosenCoach);

    QVariant coach() const { return QVariant::fromValue(m_coach); }
    QString greeting() const;
    QString body() const;
    QVariantList features() const;

    // The sheets' buttons, after the sheet has closed.
    Q_INVOKABLE void startTour() const;
    Q_INVOKABLE void openGuide() const;

private:
    Assistant m_coach;
};
