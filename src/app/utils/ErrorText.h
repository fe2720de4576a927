#pragma once

#include <QString>

#include <exception>

// An error as the log shows it: "[code] message" for cloud errors, the
// record's "document: field: message", otherwise the exception's text.
QString errorText(const std::exception &e);

// The text a user is shown for a failure: the cloud's or the HTTP layer's own
// message when there is one, else what the exception says.
QString userErrorText(const std::exception &e);
