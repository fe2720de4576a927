#pragma once

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"
#include "models/Assistant.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The onboarding's coach pages: which coach the pick page shows and where
// each page's button goes.
class CoachPickState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QVariantList personas READ personas NOTIFY changed)
    Q_PROPERTY(QString identity READ identity NOTIFY changed)
    Q_PROPERTY(int startIndex READ startIndex NOTIFY changed)
    Q_PROPERTY(QVariant shown READ shownValue NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool usesDefault READ usesDefault NOTIFY changed)
public:
    explicit CoachPickState(QObject *parent = nullptr);
    CoachPickState(AssistantController *assistants, UserController *user, QObject *parent = nullptr);

    AssistantController *assistants() const { return m_assistants; }
    void setAssistants(AssistantController *assistants);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);

    QVariantList personas() const;
    QString identity() const;
    int startIndex() const;
    // The picked persona, else the profile's, else the first; the built-in
    // coach once the store has answered with none.
    std::optional<Assistant> shown() const;
    QVariant shownValue() const;
    bool loading() const { return !shown(); }
    bool usesDefault() const;

    Q_INVOKABLE void pick(int id);
    // The pick page's button: store the coach (not the built-in one), go on.
    Q_INVOKABLE void continueWithShown();
    // The intro and preview pages' buttons.
    Q_INVOKABLE static void leaveIntro(const QVariant &persona);
    Q_INVOKABLE static void leavePreview(const QVariant &persona);

    // The persona's description in the page language, else a fixed text.
    Q_INVOKABLE static QString coachDesc(const QVariant &persona, bool arabic);
    static QString coachDesc(const Assistant &persona, bool arabic);
    // A typing dot's lift (0..1) and opacity at the cycle's point t (0..1) for dot i.
    Q_INVOKABLE static qreal dotLift(qreal t, int dot);
    Q_INVOKABLE static qreal dotOpacity(qreal t, int dot) { return 0.4 + 0.6 * dotLift(t, dot); }

signals:
    void changed();

private:
    // The catalogue as known now; empty without a controller.
    QList<Assistant> catalogue() const;

    QPointer<AssistantController> m_assistants;
    QPointer<UserController> m_user;
    std::optional<int> m_picked;
};
