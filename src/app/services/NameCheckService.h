#pragma once

#include "http/Http.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

// What the moderation service said of a display name.
enum class NameCheckResult { acceptable, rejected, errored };

// "NameCheckResult.acceptable" ...
QString toString(NameCheckResult result);

// Asks the display-name moderation service whether a typed name may be
// saved. It fails open: only an explicit refusal blocks a name; a local
// guard, a transport failure, a missing sign-in or an odd answer all give
// `errored`, and callers go on and save.
class NameCheckService {
public:
    static constexpr int kMaxNameLength = 60; // UTF-16 code units, after trimming

    // Never throws.
    QCoro::Task<NameCheckResult> check(QString name);
    // Throws when nobody is signed in ("Not signed in"), when the ID token
    // cannot be fetched or when the request gets no answer.
    QCoro::Task<http::Response> _post(QString trimmedName, bool forceRefresh);

    // The base address (setting "name_check_url", the embedded backend by
    // default) followed by /check-name; parsed once, on first use.
    static QUrl endpoint();
    static void resetEndpointForTests();
};
