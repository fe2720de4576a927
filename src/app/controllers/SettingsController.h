#pragma once

#include "facility/Registry.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <optional>

#include <QCoroTask>

namespace cloud { class ListenerRegistration; }

// Remote feature flags (the settings/barcode document, watched live for the
// life of the process) and the device's exercise-name language preference.
class SettingsController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool isWatchEnabled READ isWatchEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool isBarcodeInBeta READ isBarcodeInBeta NOTIFY settingsChanged)
    Q_PROPERTY(bool isProductSearchEnabled READ isProductSearchEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool showExerciseEnglishNames READ showExerciseEnglishNames NOTIFY showExerciseEnglishNamesChanged)
public:
    explicit SettingsController(QObject *parent = nullptr);
    ~SettingsController() override;
    void onInit() override;

    QVariantMap settings() const { return m_settings; }

    // The field's value when present and of type T; nothing otherwise (a
    // flag stored with another type reads as absent).
    template <class T> std::optional<T> getSetting(const QString &field) const
    {
        const QVariant v = m_settings.value(field);
        if (!v.isValid() || v.metaType() != QMetaType::fromType<T>()) return std::nullopt;
        return v.value<T>();
    }
    Q_INVOKABLE QVariant getSettingValue(const QString &field) const { return m_settings.value(field); }

    bool isWatchEnabled() const { return getSetting<bool>(QStringLiteral("showWatch")).value_or(false); }
    bool isBarcodeInBeta() const { return getSetting<bool>(QStringLiteral("isBeta")).value_or(false); }
    bool isProductSearchEnabled() const { return getSetting<bool>(QStringLiteral("showSearch")).value_or(false); }

    std::optional<QDateTime> ramadanStartDate() const;
    std::optional<QDateTime> ramadanLastDate() const;
    bool isRamadanDate(const QDateTime &d) const;
    // For views: the local midnight of a day key.
    Q_INVOKABLE bool isRamadanDay(const QString &dayKey) const;

    bool showExerciseEnglishNames() const { return m_showExerciseEnglishNames; }
    // The preference of `settings`; off without settings.
    static bool exerciseNamesInEnglish(const SettingsController *settings);
    QCoro::Task<void> toggleExerciseLanguage(bool value);
    Q_INVOKABLE void setExerciseEnglishNames(bool value) { toggleExerciseLanguage(value); }

signals:
    void settingsChanged();
    void showExerciseEnglishNamesChanged();

private:
    void startWatch();
    std::optional<QDateTime> timeField(const QString &field) const;

    QVariantMap m_settings;
    bool m_showExerciseEnglishNames = false;
    std::unique_ptr<cloud::ListenerRegistration> m_watch;
};
