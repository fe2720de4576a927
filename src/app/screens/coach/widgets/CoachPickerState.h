#pragma once

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"
#include "models/Assistant.h"
#include "utils/KeyedListModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The catalogue's personas keyed by id: a persona whose texts change keeps
// its page in the carousel.
class PersonaListModel : public KeyedListModel<Assistant> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the coach picker")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { PersonaRole = Qt::UserRole + 1 };
    explicit PersonaListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    using KeyedListModel::sync;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The id of the persona at row, -1 outside the list.
    Q_INVOKABLE int idAt(int row) const;

signals:
    void countChanged();

protected:
    QString keyOf(const Assistant &row) const override { return QString::number(row.id); }
    bool update(Assistant &held, Assistant &incoming) override;
};

// The coach picker's view of the catalogue and the profile's choice.
class CoachPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(PersonaListModel *personas READ personas CONSTANT)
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
    PersonaListModel *personas() const { return m_personas; }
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
    void onAssistantsChanged();

    PersonaListModel *m_personas = new PersonaListModel(this);
    QPointer<AssistantController> m_assistants;
    QPointer<UserController> m_user;
};

// Opens the picker as a bottom sheet.
void openAssistantPicker();
