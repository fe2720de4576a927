/*
 * Keeps the catalogue of coach personas in step with the "assistants" collection while someone is
 * signed in, and answers which persona the signed-in profile has chosen. Signing in opens one
 * snapshot listener through _bind, and each snapshot replaces m_assistants as a whole, sorted by
 * id. A stream error marks the list loaded and arms the single-shot retry timer, whose timeout
 * calls _bind again. Signing out removes the listener, stops the timer and empties the list, while
 * onClose only removes the listener and stops the timer. The free functions fall back from the
 * profile's coachId to the first catalogue entry, then to the built-in persona.
 */
#include "controllers/AssistantController.h"

#include "controllers/UserController.h"

#include "facility/LogCategories.h"
#include <algorithm>

AssistantController::AssistantController(UserController *user, QObject *parent)
    : SignInAwareController(parent), m_user(user)
{
    // Single-shot, so each stream error schedules one rebind after kRetryMs (5000 ms); a later
    // error starts it again.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &AssistantController::_bind);
}

AssistantController::~AssistantController() { m_query.remove(); }

const UserController *AssistantController::user() const { return m_user; }

void AssistantController::onClose()
{
    m_retry.stop();
    m_query.remove();
}

void AssistantController::onSignedIn(const QString &) { _bind(); }

// Resets isLoaded as well as the list, so views see the not-loaded state until the next sign-in
// delivers a snapshot.
void AssistantController::onSignedOut()
{
    m_retry.stop();
    m_query.remove();
    m_assistants.clear();
    m_isLoaded = false;
    emit assistantsChanged();
}

void AssistantController::_bind()
{
    // Dropping any earlier registration first keeps at most one listener, since both a retry and a
    // repeated sign-in call _bind again.
    m_query.remove();
    cloud::Database *db = cloud::Database::instance();
    // With no database nothing is bound and no retry is scheduled, so the catalogue stays as it is
    // until the next sign-in.
    if (!db) return;
    // The callback can fire after this controller is destroyed; the guard turns it into a no-op
    // then.
    QPointer<AssistantController> self(this);
    m_query = db->collection(QStringLiteral("assistants"))
                  .addSnapshotListener([self](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &err) {
                      if (!self) return;
                      // On error the previous list is kept, but isLoaded becomes true so views
                      // stop waiting.
                      if (err) {
                          qCWarning(lcCoach).noquote() << QStringLiteral("Error streaming assistants: ") + err->message();
                          self->m_isLoaded = true;
                          emit self->assistantsChanged();
                          self->m_retry.start();
                          return;
                      }
                      // One malformed persona is left out; the others still show.
                      QList<Assistant> list;
                      for (const cloud::DocumentSnapshot &d : snap.docs()) {
                          try {
                              list.append(Assistant::fromDoc(d.id(), d.data()));
                          } catch (const std::exception &e) {
                              qCWarning(lcCoach).noquote() << QStringLiteral("Skipped an unreadable assistant: ") + QString::fromUtf8(e.what());
                          }
                      }
                      // Sorting by id makes the fallback "first" persona the lowest id whatever
                      // order the snapshot delivers; stable_sort keeps snapshot order among equal
                      // ids.
                      std::stable_sort(list.begin(), list.end(),
                                       [](const Assistant &a, const Assistant &b) { return a.id < b.id; });
                      self->m_assistants = list;
                      self->m_isLoaded = true;
                      emit self->assistantsChanged();
                  });
}

// A linear scan; an unset id and an id missing from the catalogue both give nullopt.
std::optional<Assistant> AssistantController::byId(std::optional<int> id) const
{
    if (!id) return std::nullopt;
    for (const Assistant &a : m_assistants)
        if (a.id == *id) return a;
    return std::nullopt;
}

QVariant AssistantController::currentOrNull() const
{
    const auto a = currentAssistantOrNull(this);
    // A null QVariant when no coach is chosen or the chosen id is not in the catalogue.
    return a ? QVariant::fromValue(*a) : QVariant();
}

QVariant AssistantController::current() const { return QVariant::fromValue(currentAssistant(this)); }

QVariantList AssistantController::assistantListValue() const
{
    QVariantList out;
    for (const Assistant &a : m_assistants) out.append(QVariant::fromValue(a));
    return out;
}

std::optional<Assistant> currentAssistantOrNull(const AssistantController *assistants)
{
    // Either side may be null; m_user is a QPointer, so a destroyed user controller also reads as
    // null here.
    const UserController *user = assistants ? assistants->user() : nullptr;
    if (!user || !user->userModel()) return std::nullopt;
    return assistants->byId(user->userModel()->coachId);
}

Assistant currentAssistant(const AssistantController *assistants)
{
    if (auto chosen = currentAssistantOrNull(assistants)) return *chosen;
    // The catalogue is sorted, so this is the lowest id: ids 3, 1 and 7 give persona 1.
    if (assistants && !assistants->assistantList().isEmpty()) return assistants->assistantList().constFirst();
    return Assistant::builtInDefault();
}
