#pragma once

#include <QString>

#include <exception>

// The console lines the app prints, and the texts of errors in them.

// One plain line on the console.
void print(const QString &line);

// An error as the log shows it: "[code] message" for cloud errors, the
// record's "document: field: message", otherwise the exception's text.
QString errorText(const std::exception &e);

// An error in the words a user reads: the platform's message without its code.
QString userErrorText(const std::exception &e);
