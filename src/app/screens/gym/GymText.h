#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LanguageController;
class SettingsController;

// What the workout screens share about how exercise texts show.
namespace gym {

// Exercise texts count as English when the UI language is "en".
bool englishUi();
// The shown exercise names change with the UI language and with the
// English-names switch: each calls `react` on that change, for as long as
// `context` lives. A null controller is not followed.
void followLanguage(QObject *context, LanguageController *language, std::function<void()> react);
void followNameSwitch(QObject *context, SettingsController *settings, std::function<void()> react);

} // namespace gym

namespace gym {
// The orange notice toast at the top for 2 seconds: "common.warning" over
// the translation of `messageKey`.
void warningToast(const QString &messageKey);
} // namespace gym
