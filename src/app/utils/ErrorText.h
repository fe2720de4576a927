#pragma once

#include <QString>

#include <exception>

// The text a user is shown for a failure: the cloud's or the HTTP layer's own
// message when there is one, else what the exception says.
QString errorText(const std::exception &e);
