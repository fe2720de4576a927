#pragma once

#include "controllers/UserController.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// The username and emoji sheet: a fixed grid of 103 emojis and a username
// field whose availability is asked of the backend 500 ms after the last
// change. The profile it compares with is the one it was opened with.
class UsernameSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QStringList emojis READ emojis CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(QString selectedEmoji READ selectedEmoji NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // "", "available", "taken" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusMessageKey READ statusMessageKey NOTIFY changed)
    // The key of the rule that failed on the last save, empty when none.
    Q_PROPERTY(QString fieldError READ fieldError NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
public:
    static constexpr int kCheckDelayMs = 500;

    static const QStringList &emojiChoices();
    // What the field keeps of a typed or pasted text: Latin letters and digits.
    Q_INVOKABLE static QString filterInput(const QString &text);
    // The first failing rule's key on save, empty when the text passes.
    static QString validate(const QString &text, const QString &status);
    static QString statusMessageKeyOf(const QString &status);

    explicit UsernameSheetState(QObject *parent = nullptr);
    explicit UsernameSheetState(UserController *user, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    // The sheet compares with this profile as it is now.
    void setUser(UserController *user);

    QStringList emojis() const { return emojiChoices(); }
    bool editing() const { return !m_profileUsername.isEmpty(); }
    QString username() const { return m_username; }
    QString selectedEmoji() const { return m_selectedEmoji; }
    bool checking() const { return m_checking; }
    bool saving() const { return m_saving; }
    QString status() const { return m_status; }
    QString statusMessageKey() const { return statusMessageKeyOf(m_status); }
    QString fieldError() const { return m_fieldError; }
    bool canSave() const;

    // The field's change handler.
    Q_INVOKABLE void checkUsername(const QString &text);
    Q_INVOKABLE void selectEmoji(const QString &emoji);
    Q_INVOKABLE void save() { _save(); }

    // True when the name is free, false when taken; throws otherwise.
    QCoro::Task<bool> checkUsernameAvailability(QString username);
    QCoro::Task<void> _save();

    // Tests: whether a check waits, and running it now.
    bool checkScheduled() const { return m_debounce.isActive(); }
    int checkDelayMs() const { return m_debounce.interval(); }
    void runScheduledCheck();

signals:
    void changed();
    void closeRequested();
    // A check's answer came back (applied or, for a text no longer in the field, ignored).
    void checkFinished();

private:
    QCoro::Task<void> _runCheck(QString text);

    QPointer<UserController> m_user;
    QString m_uid;
    QString m_profileUsername;
    QString m_profileEmoji;
    QString m_username;
    QString m_selectedEmoji;
    QString m_status;
    QString m_fieldError;
    QString m_pendingText;
    bool m_checking = false;
    bool m_saving = false;
    QTimer m_debounce;
};
