/*
 * Keeps a live copy of the settings/barcode document's fields and the device-stored exercise-name
 * preference. onInit starts the document watch, whose callback replaces m_settings whole on each
 * snapshot and emits settingsChanged, and every typed getter reads from that map. The Ramadan
 * checks read two timestamp fields, convert them into the clock's zone and test a date against a
 * window widened by one day on each side. The language preference is loaded from PreferencesStore
 * on init and written back on each toggle.
 */
#include "controllers/SettingsController.h"
#include "utils/DayKey.h"

#include "cloud/Database.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "store/KeyValueStore.h"

#include <QDebug>

static const QString kExerciseLangKey = QStringLiteral("showExerciseEnglishNames");

SettingsController::SettingsController(QObject *parent) : QObject(parent) {}

SettingsController::~SettingsController()
{
    if (m_watch) m_watch->remove();
}

void SettingsController::onInit()
{
    startWatch();
    m_showExerciseEnglishNames = PreferencesStore::instance()->value(kExerciseLangKey, false).toBool();
    emit showExerciseEnglishNamesChanged();
}

void SettingsController::startWatch()
{
    auto *db = cloud::Database::instance();
    // Without a database instance no watch is made and m_settings stays empty, so every flag reads
    // false and both Ramadan dates read as absent.
    if (!db) return;
    m_watch = std::make_unique<cloud::ListenerRegistration>(
        db->doc(QStringLiteral("settings/barcode"))
            .addSnapshotListener([this](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &err) {
                if (err) {
                    qCWarning(lcSettings).noquote() << "Error watching settings: " + err->message();
                    return;
                }
                // A missing document keeps the last flags seen.
                if (!snap.exists()) return;
                // The whole map is replaced, so a field removed from the document also vanishes
                // from the flags.
                m_settings = snap.data();
                emit settingsChanged();
            }));
}

std::optional<QDateTime> SettingsController::timeField(const QString &field) const
{
    // getSetting gives nothing when the field is missing or is not a cloud::Timestamp, so a date
    // stored as text counts as absent.
    const auto ts = getSetting<cloud::Timestamp>(field);
    if (!ts) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ts->toMillis(), Clock::zone());
}

std::optional<QDateTime> SettingsController::ramadanStartDate() const { return timeField(QStringLiteral("ramadanStartDate")); }
std::optional<QDateTime> SettingsController::ramadanLastDate() const { return timeField(QStringLiteral("ramadanLastDate")); }

bool SettingsController::isRamadanDate(const QDateTime &d) const
{
    const auto start = ramadanStartDate();
    const auto last = ramadanLastDate();
    qCDebug(lcSettings).noquote() << "start:" << (start ? start->toString(Qt::ISODate) : QStringLiteral("null"));
    qCDebug(lcSettings).noquote() << "end:" << (last ? last->toString(Qt::ISODate) : QStringLiteral("null"));
    if (!start || !last) return false;
    // The window is widened by a calendar day on each side, so a day key's
    // midnight falls inside for the first and the last day alike.
    const QDateTime lower = start->addDays(-1);
    const QDateTime upper = last->addDays(1);
    // Both bounds are exclusive. With a start of 10 March 00:00 and a last day of 8 April 00:00,
    // lower is 9 March 00:00 and upper is 9 April 00:00, so both 10 March and 8 April at midnight
    // pass, while 9 April at midnight does not.
    return d > lower && d < upper;
}

bool SettingsController::isRamadanDay(const QString &dayKey) const
{
    const QDate day = dayOfKey(dayKey);
    // A key that doesn't parse gives an invalid date, which counts as not Ramadan.
    if (!day.isValid()) return false;
    return isRamadanDate(day.startOfDay(Clock::zone()));
}

QCoro::Task<void> SettingsController::toggleExerciseLanguage(bool value)
{
    m_showExerciseEnglishNames = value;
    emit showExerciseEnglishNamesChanged();
    PreferencesStore::instance()->setValue(kExerciseLangKey, value);
    co_return;
}

bool SettingsController::exerciseNamesInEnglish(const SettingsController *settings)
{
    return settings && settings->showExerciseEnglishNames();
}
