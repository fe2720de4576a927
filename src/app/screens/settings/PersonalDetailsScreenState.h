#pragma once

#include "services/NameCheckService.h"

#include "controllers/UserController.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>


// The personal details editor: name (checked by the moderation service when
// it changed), birth date, gender and height, saved one field at a time.
class PersonalDetailsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY fieldsChanged)
    Q_PROPERTY(int shownHeight READ shownHeight NOTIFY fieldsChanged)
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY fieldsChanged)
    Q_PROPERTY(QString formattedDate READ formattedDate NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasBirthDate READ hasBirthDate NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    // The picker's allowed days for `today`: 1 January of year − 114 to
    // 31 December of year − 14.
    static QDate firstAllowedDay(const QDate &today);
    static QDate lastAllowedDay(const QDate &today);
    // Where the picker opens: the birth date (or 1 January of year − 20),
    // not after the last allowed day nor before the first.
    static QDate initialPickerDay(const QDate &birthDate, const QDate &today);
    // A picked day and month in a year, moved into that month (31 February
    // becomes its last day) and into the allowed days.
    static QDate pickedDay(int year, int month, int day, const QDate &today);

    explicit PersonalDetailsScreenState(QObject *parent = nullptr);
    explicit PersonalDetailsScreenState(UserController *user, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    // The fields start from this profile.
    void setUser(UserController *user);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString nameError() const { return m_nameError; }
    int height() const { return m_height; }
    void setHeight(int cm);
    int shownHeight() const { return m_height > 0 ? m_height : 170; }
    QString gender() const { return m_gender; }
    void setGender(const QString &gender);
    QDate birthDate() const { return m_birthDate; }
    void setBirthDate(const QDate &date);
    bool hasBirthDate() const { return m_birthDate.isValid(); }
    QString formattedDate() const;
    bool saving() const { return m_saving; }

    // The picker's wheels: [{year}], and the opening day as {year, month, day}.
    Q_INVOKABLE QVariantList pickerYears() const;
    Q_INVOKABLE QVariantMap pickerStart() const;
    Q_INVOKABLE void pickDate() { _pickDate(); }
    // The save button: saves, and after a success waits 600 ms and asks to close.
    Q_INVOKABLE void pressSave() { _pressSave(); }

    // True when every field was written.
    QCoro::Task<bool> saveChanges();

signals:
    void nameChanged();
    void fieldsChanged();
    void savingChanged();
    void closeRequested();

private:
    void _initializeFields();
    QCoro::Task<void> _pickDate();
    QCoro::Task<void> _pressSave();
    void setSaving(bool saving);

    QPointer<UserController> m_user;
    NameCheckService m_names;
    QString m_name;
    QString m_nameError;
    int m_height = 0;
    QDate m_birthDate;
    QDateTime m_storedBirth; // as read from the profile, and its day as shown
    QDate m_storedBirthDay;
    QString m_gender;
    bool m_saving = false;
};
