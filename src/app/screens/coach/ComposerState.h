#pragma once

#include "controllers/ChatController.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The composer's button and sending. The field keeps its text unless the
// controller took it.
class ComposerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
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

    explicit ComposerState(QObject *parent = nullptr);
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
    Button button() const;
    QPointer<ChatController> m_chat;
    QString m_text;
};
