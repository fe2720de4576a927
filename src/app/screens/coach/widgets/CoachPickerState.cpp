/*
 * Mirrors the assistant catalogue into a keyed persona model and exposes the profile's chosen
 * coach for the picker carousel. Each setter drops the old controller's connections before
 * connecting the new one. Catalogue changes resync the model, and profile changes only re-notify.
 * choose() writes through the user controller, and the carousel updates when the profile signal
 * returns.
 */
#include "screens/coach/widgets/CoachPickerState.h"

#include "device/Haptics.h"
#include "facility/Navigator.h"

PersonaListModel::PersonaListModel(QObject *parent) : KeyedListModel(parent)
{
    // count follows inserts and removals.
    connect(this, &QAbstractItemModel::rowsInserted, this, &PersonaListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &PersonaListModel::countChanged);
}

QVariant PersonaListModel::data(const QModelIndex &index, int role) const
{
    // Only PersonaRole is served; every other role and any invalid index give an empty value.
    if (!isRow(index) || role != PersonaRole) return {};
    return QVariant::fromValue(rowAt(index.row()));
}

QHash<int, QByteArray> PersonaListModel::roleNames() const { return {{PersonaRole, "persona"}}; }

int PersonaListModel::idAt(int row) const { return row >= 0 && row < rowCount() ? rowAt(row).id : -1; }

bool PersonaListModel::update(Assistant &held, Assistant &incoming)
{
    // Returning false for an equal persona lets the model leave that row untouched.
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

CoachPickerState::CoachPickerState(QObject *parent) : QObject(parent) {}

void CoachPickerState::setAssistants(AssistantController *assistants)
{
    if (m_assistants == assistants) return;
    // Disconnects every connection from the old controller to this object.
    if (m_assistants) disconnect(m_assistants, nullptr, this, nullptr);
    m_assistants = assistants;
    if (m_assistants)
        connect(m_assistants, &AssistantController::assistantsChanged, this, &CoachPickerState::onAssistantsChanged);
    onAssistantsChanged();
}

void CoachPickerState::setUser(UserController *user)
{
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (m_user) connect(m_user, &UserController::profileChanged, this, &CoachPickerState::changed);
    emit changed();
}

void CoachPickerState::onAssistantsChanged()
{
    // Also runs with no controller: syncing an empty list clears the model.
    m_personas->sync(m_assistants ? m_assistants->assistantList() : QList<Assistant>());
    emit changed();
}

QString CoachPickerState::identity() const
{
    QStringList ids;
    if (m_assistants)
        for (const Assistant &p : m_assistants->assistantList()) ids << QString::number(p.id);
    return ids.join(QLatin1Char(','));
}

int CoachPickerState::currentId() const
{
    // Gives -1 when there is no user, no profile model or no coach id.
    return m_user && m_user->userModel() && m_user->userModel()->coachId ? *m_user->userModel()->coachId : -1;
}

int CoachPickerState::startIndex() const
{
    const AssistantController *a = m_assistants;
    if (!a) return 0;
    // The row of the chosen coach. If it is not found or there is no catalogue, the carousel
    // starts at 0.
    for (int i = 0; i < a->assistantList().size(); ++i)
        if (a->assistantList().at(i).id == currentId()) return i;
    return 0;
}

bool CoachPickerState::isLoaded() const
{
    return m_assistants && m_assistants->isLoaded();
}

void CoachPickerState::choose(int id)
{
    Haptics::instance()->selectionClick();
    // The haptic plays even without a user.
    if (m_user) m_user->setCoach(id); // not waited for
}

void openAssistantPicker()
{
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/coach/widgets/CoachPickerSheet.qml"));
}
