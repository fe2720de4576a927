#include "screens/coach/widgets/CoachPickerState.h"

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"
#include "device/Haptics.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"

CoachPickerState::CoachPickerState(QObject *parent) : QObject(parent)
{
    if (auto *a = Registry::find<AssistantController>()) connect(a, &AssistantController::assistantsChanged, this, &CoachPickerState::changed);
    if (auto *u = Registry::find<UserController>()) connect(u, &UserController::profileChanged, this, &CoachPickerState::changed);
}

QVariantList CoachPickerState::personas() const
{
    QVariantList out;
    if (auto *a = Registry::find<AssistantController>())
        for (const Assistant &p : a->assistantList()) out.append(QVariant::fromValue(p));
    return out;
}

QString CoachPickerState::identity() const
{
    QStringList ids;
    if (auto *a = Registry::find<AssistantController>())
        for (const Assistant &p : a->assistantList()) ids << QString::number(p.id);
    return ids.join(QLatin1Char(','));
}

int CoachPickerState::currentId() const
{
    auto *u = Registry::find<UserController>();
    return u && u->userModel() && u->userModel()->coachId ? *u->userModel()->coachId : -1;
}

int CoachPickerState::startIndex() const
{
    auto *a = Registry::find<AssistantController>();
    if (!a) return 0;
    for (int i = 0; i < a->assistantList().size(); ++i)
        if (a->assistantList().at(i).id == currentId()) return i;
    return 0;
}

bool CoachPickerState::isLoaded() const
{
    auto *a = Registry::find<AssistantController>();
    return a && a->isLoaded();
}

void CoachPickerState::choose(int id)
{
    Haptics::instance()->selectionClick();
    if (auto *u = Registry::find<UserController>()) u->setCoach(id); // not waited for
}

void openAssistantPicker()
{
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/coach/widgets/CoachPickerSheet.qml"));
}
