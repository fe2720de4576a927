/*
 * Turns exceptions into text: what() for logs, and for users the cloud or HTTP error's own
 * message.
 */
#include "utils/ErrorText.h"

#include "cloud/Error.h"
#include "http/Http.h"

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

QString userErrorText(const std::exception &e)
{
    // An empty cloud message falls back to the error's toString().
    if (const auto *c = dynamic_cast<const cloud::Error *>(&e)) return c->message().isEmpty() ? c->toString() : c->message();
    if (const auto *h = dynamic_cast<const http::Error *>(&e)) return h->message();
    return QString::fromUtf8(e.what());
}
