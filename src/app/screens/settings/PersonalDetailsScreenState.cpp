/*
 * Holds the editable personal details for the settings screen, seeds them from the user's profile
 * when the controller is set and saves them back. The setters only change local state and emit
 * nameChanged or fieldsChanged; nothing is written until saveChanges. The birth date picker opens
 * as a sheet whose years and starting day are computed from Clock::today, and its answer is
 * clamped into the allowed range. Saving validates the fields and sends the name to moderation
 * only when it differs from the profile's trimmed name. It then writes the name, height, birth
 * date and gender one at a time, stopping at the first failure; pressSave wraps this with the
 * saving flag and a delayed close request.
 */
#include "PersonalDetailsScreenState.h"

#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "models/RecordWriter.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "widgets/kit/Kit.h"
#include "facility/LogCategories.h"

#include <QCoroTimer>
#include <typeinfo>

namespace {
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }
void log(const QString &line) { qCInfo(lcUi).noquote() << QString::fromLatin1("[personal-details] ") + line; }
} // namespace

// Only today's year is used, so the allowed range moves once a year, not daily.
QDate PersonalDetailsScreenState::firstAllowedDay(const QDate &today) { return QDate(today.year() - 114, 1, 1); }
QDate PersonalDetailsScreenState::lastAllowedDay(const QDate &today) { return QDate(today.year() - 14, 12, 31); }

// A birth date outside the range is clamped, so a stored birth date within the last 14 years opens
// the picker at the last allowed day.
QDate PersonalDetailsScreenState::initialPickerDay(const QDate &birthDate, const QDate &today)
{
    const QDate start = birthDate.isValid() ? birthDate : QDate(today.year() - 20, 1, 1);
    return std::clamp(start, firstAllowedDay(today), lastAllowedDay(today));
}

// A month of 13 or year 0 gives an invalid first day and an invalid result, which _pickDate
// ignores. The day is clamped into 1 to daysInMonth: day 31 of month 4 becomes 30, and day 0
// becomes 1. The whole date is then clamped into the allowed range.
QDate PersonalDetailsScreenState::pickedDay(int year, int month, int day, const QDate &today)
{
    const QDate first(year, month, 1);
    if (!first.isValid()) return {};
    const QDate picked(year, month, std::clamp(day, 1, first.daysInMonth()));
    return std::clamp(picked, firstAllowedDay(today), lastAllowedDay(today));
}

PersonalDetailsScreenState::PersonalDetailsScreenState(QObject *parent) : QObject(parent) {}

PersonalDetailsScreenState::PersonalDetailsScreenState(UserController *user, QObject *parent) : QObject(parent)
{
    setUser(user);
}

// Fields are seeded only when the controller changes and are not updated by later profile changes.
// With no profile, the previous field values are kept.
void PersonalDetailsScreenState::setUser(UserController *user)
{
    if (m_user == user) return;
    m_user = user;
    _initializeFields();
    emit nameChanged();
    emit fieldsChanged();
}

// m_storedBirth keeps the exact stored instant and m_storedBirthDay its day in the clock's zone;
// saveChanges compares the edited day against it. Height is truncated to whole centimetres. When
// the profile has no valid birth date, the birth fields are left as they were.
void PersonalDetailsScreenState::_initializeFields()
{
    if (!m_user || !m_user->userModel()) return;
    const UserModel &p = *m_user->userModel();
    m_name = p.name;
    m_height = int(p.heightValue());
    if (p.birthDate && p.birthDate->isValid()) {
        m_storedBirth = *p.birthDate;
        m_birthDate = m_storedBirth.toTimeZone(Clock::zone()).date();
        m_storedBirthDay = m_birthDate;
    }
    m_gender = p.genderText();
}

void PersonalDetailsScreenState::setName(const QString &name)
{
    // Editing the name clears an earlier rejection or length error.
    m_name = name;
    m_nameError.clear();
    emit nameChanged();
}

void PersonalDetailsScreenState::setHeight(int cm)
{
    // No check here; 0 stands for unset, which makes saveChanges refuse to save and makes
    // shownHeight show 170.
    m_height = cm;
    emit fieldsChanged();
}

void PersonalDetailsScreenState::setGender(const QString &gender)
{
    m_gender = gender;
    emit fieldsChanged();
}

void PersonalDetailsScreenState::setBirthDate(const QDate &date)
{
    m_birthDate = date;
    emit fieldsChanged();
}

QString PersonalDetailsScreenState::formattedDate() const
{
    return m_birthDate.isValid() ? m_birthDate.toString(QStringLiteral("dd/MM/yyyy")) : text("settings.select_birthdate");
}

void PersonalDetailsScreenState::setSaving(bool saving)
{
    if (saving == m_saving) return;
    m_saving = saving;
    emit savingChanged();
}

QVariantList PersonalDetailsScreenState::pickerYears() const
{
    const QDate today = Clock::today();
    QVariantList years;
    // One entry per year, oldest first: Y−114 through Y−14 gives 101 years.
    for (int y = firstAllowedDay(today).year(); y <= lastAllowedDay(today).year(); ++y) years.append(y);
    return years;
}

QVariantMap PersonalDetailsScreenState::pickerStart() const
{
    const QDate d = initialPickerDay(m_birthDate, Clock::today());
    return {{QStringLiteral("year"), d.year()}, {QStringLiteral("month"), d.month()}, {QStringLiteral("day"), d.day()}};
}

QCoro::Task<void> PersonalDetailsScreenState::_pickDate()
{
    QPointer<PersonalDetailsScreenState> self(this);
    QVariantMap props = pickerStart();
    props.insert(QString::fromLatin1("years"), pickerYears());
    auto sheet = showNalvoSheet(QString::fromLatin1("qrc:/Nalvo/screens/settings/BirthDatePickerSheet.qml"), props);
    const QVariant picked = co_await sheet;
    // A dismissed sheet yields an invalid variant and changes nothing. Every answer goes through
    // pickedDay, so the date set is always in the allowed range.
    if (!self || !picked.isValid()) co_return;
    const QVariantMap m = picked.toMap();
    const QDate day = pickedDay(m.value(QString::fromLatin1("year")).toInt(), m.value(QString::fromLatin1("month")).toInt(),
                                m.value(QString::fromLatin1("day")).toInt(), Clock::today());
    if (day.isValid()) self->setBirthDate(day);
}

QCoro::Task<void> PersonalDetailsScreenState::_pressSave()
{
    QPointer<PersonalDetailsScreenState> self(this);
    // saving is set before the save starts and stays true through the 600 ms pause. It is cleared
    // on every path where the object still exists, whatever the outcome.
    setSaving(true);
    auto saving = saveChanges();
    const bool saved = co_await saving;
    if (saved && self) {
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(600));
        co_await pause;
        if (self) emit self->closeRequested();
    }
    if (self) self->setSaving(false);
}

QCoro::Task<bool> PersonalDetailsScreenState::saveChanges()
{
    QPointer<PersonalDetailsScreenState> self(this);
    // The controller is captured at the start, so every write goes to it even if setUser swaps
    // controllers during an await; if it is destroyed, the write loop throws.
    QPointer<UserController> user = m_user;
    log(QString::fromUtf8("───────────────────────────────────────"));
    log(QString::fromLatin1("saveChanges() invoked"));
    try {
        m_nameError.clear();
        emit nameChanged();
        const QString name = m_name.trimmed();
        // The fields are copied before the first await, so edits made while moderation runs do not
        // change what is written.
        const QDate birthDate = m_birthDate;
        // The day shown is the stored instant's day in this zone; an unchanged
        // day writes that instant back, not midnight here (a profile made in
        // another zone would move a day).
        const QDateTime birthInstant = m_storedBirth.isValid() && birthDate == m_storedBirthDay
                                           ? m_storedBirth
                                           : QDateTime(birthDate, QTime(0, 0), Clock::zone());
        const int height = m_height;
        const QString gender = m_gender;
        log(QString::fromLatin1("  newName=\"%1\" height=%2 date=%3 gender=\"%4\"")
                .arg(name).arg(height).arg(birthDate.toString(Qt::ISODate), gender));
        // A height of 0 counts as missing; a missing field gets its own toast and returns without
        // throwing.
        if (name.isEmpty() || height == 0 || !birthDate.isValid() || gender.isEmpty()) {
            log(QString::fromUtf8("✗ validation failed (missing field) → aborting save"));
            AppToast::error(text("common.error"), text("settings.validation_fill_all"));
            co_return false;
        }
        // The limit is counted in UTF-16 code units of the trimmed name.
        if (name.size() > NameCheckService::kMaxNameLength) {
            log(QString::fromUtf8("✗ name too long (%1 > 60) → aborting save").arg(name.size()));
            m_nameError = text("settings.name_too_long");
            emit nameChanged();
            AppToast::error(text("common.error"), text("settings.name_too_long"));
            co_return false;
        }
        // With no profile, the current name is empty, so any non-empty name counts as changed and
        // goes to moderation.
        const QString current = user && user->userModel() ? user->userModel()->name.trimmed() : QString();
        const bool changed = name != current;
        log(QString::fromLatin1("  currentName=\"%1\" changed=%2").arg(current, changed ? "true" : "false"));
        if (!changed) {
            log(QString::fromUtf8("  name unchanged → skipping moderation"));
        } else {
            log(QString::fromUtf8("→ name changed; calling moderation"));
            auto checking = m_names.check(name);
            const NameCheckResult result = co_await checking;
            // From here on, state is reached through self, since the object may have been
            // destroyed during moderation. Only a rejected result stops the save; any other result
            // continues.
            if (!self) co_return false;
            log(QString::fromUtf8("← moderation result: ") + toString(result));
            if (result == NameCheckResult::rejected) {
                log(QString::fromUtf8("⛔ name REJECTED → aborting save, asking user to choose another"));
                self->m_nameError = text("settings.name_rejected");
                emit self->nameChanged();
                AppToast::error(text("common.error"), text("settings.name_rejected"));
                co_return false;
            }
            log(QString::fromUtf8("✓ name passed moderation (") + toString(result) + QString::fromUtf8(") → proceeding with save"));
        }
        log(QString::fromUtf8("→ writing fields to Firestore"));
        const QList<QPair<QString, QVariant>> writes{
            {QString::fromLatin1("name"), name},
            {QString::fromLatin1("height"), double(height)},
            {QString::fromLatin1("birthDate"), records::timestampValue(birthInstant)},
            {QString::fromLatin1("gender"), gender}};
        // Each awaited in turn; a failed write ends the save and is told.
        for (const auto &[field, value] : writes) {
            // Checked before each write because the controller may vanish between awaits. Fields
            // written before a failure stay written.
            if (!user) throw std::runtime_error("signed out");
            auto writing = user->updateFieldReporting(field, value);
            const bool written = co_await writing;
            if (!written) throw std::runtime_error(("the " + field + " write failed").toStdString());
        }
        log(QString::fromUtf8("✓ all fields saved successfully"));
        AppToast::success(text("common.done"), text("settings.saved_success"));
        co_return true;
    } catch (const std::exception &e) {
        // Every thrown failure, whether a sign-out, a failed write or an error from moderation, is
        // logged with its type name and ends in the generic save error toast.
        log(QString::fromUtf8("✗ saveChanges threw: ") + QString::fromLatin1(typeid(e).name()) + QString::fromLatin1(": ") +
            errorText(e));
        AppToast::error(text("common.error"), text("settings.save_error"));
        co_return false;
    }
}
