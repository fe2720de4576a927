#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the workout screens share about how exercise texts show.
namespace gym {

// Exercise texts count as English when the UI language is "en".
bool englishUi();
// Calls `react` whenever the shown exercise names may change (the UI
// language or the English-names switch), for as long as `context` lives.
void onNamesChanged(QObject *context, std::function<void()> react);

} // namespace gym

namespace gym {
// The orange notice toast at the top for 2 seconds: "common.warning" over
// the translation of `messageKey`.
void warningToast(const QString &messageKey);
} // namespace gym
