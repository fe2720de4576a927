#pragma once

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The coach picker's view of the catalogue and the profile's choice.
class CoachPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QVariantList personas READ personas NOTIFY changed)
    Q_PROPERTY(QString identity READ identity NOTIFY changed)
    Q_PROPERTY(int currentId READ currentId NOTIFY changed)
    Q_PROPERTY(int startIndex READ startIndex NOTIFY changed)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)
public:
    explicit CoachPickerState(QObject *parent = nullptr);

    AssistantController *assistants() const { return m_assistants; }
    void setAssistants(AssistantController *assistants);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    QVariantList personas() const;
    // The persona ids joined by ",": a new identity builds a new carousel.
    QString identity() const;
    int currentId() const; // -1 while no coach is chosen
    int startIndex() const;
    bool isLoaded() const;

    // Stores the choice; the profile change shows it everywhere.
    Q_INVOKABLE void choose(int id);

signals:
    void changed();

private:
    QPointer<AssistantController> m_assistants;
    QPointer<UserController> m_user;
};

// Opens the picker as a bottom sheet.
void openAssistantPicker();
