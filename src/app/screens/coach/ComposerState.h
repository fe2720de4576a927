#pragma once

#include "controllers/AssistantController.h"
#include "controllers/ChatController.h"
#include "controllers/LanguageController.h"
#include "controllers/UserController.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The composer's button and sending. The field keeps its text unless the
// controller took it.
class ComposerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(AssistantController *assistants MEMBER m_assistants REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language REQUIRED)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool showsStop READ showsStop NOTIFY changed)
    Q_PROPERTY(bool buttonActive READ buttonActive NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr int kMaxLength = 1500;
    struct Button {
        bool stop = false;
        bool active = false;
    };
    static Button buttonFor(bool quotaExhausted, bool isSending, bool hasText);

    // In QML: starts once its controllers are set.
    explicit ComposerState(QObject *parent = nullptr);
    // Built in C++: starts at once.
    ComposerState(ChatController *chat, UserController *user, AssistantController *assistants, LanguageController *language, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { wire(); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool showsStop() const;
    bool buttonActive() const;
    bool locked() const;
    QString hint() const;
    int maxLength() const { return kMaxLength; }

    // The button's tap: stop, send, or nothing.
    Q_INVOKABLE void press();

signals:
    void changed();
    // The field is cleared: the controller took the text.
    void sent();

private:
    // Connects to the controllers and takes the first state.
    void wire();
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    QPointer<LanguageController> m_language;
    Button button() const;
    QPointer<ChatController> m_chat;
    QString m_text;
};
