#pragma once

// Settings of this installation (endpoints, cloud and push settings).
//
// A setting is read from the environment first (NALVO_ and the key in upper
// case: "backend_url" -> NALVO_BACKEND_URL), then from the config file (one
// JSON object, e.g. {"backend_url": "https://..."}), then the caller's default.
// Endpoints that nobody set point at the embedded backend, whose address is
// known once it listens (setLocalBackendUrl).
//
// Keys in use:
//   backend_url      base address of the backend services
//   ip_location_url  host of the IP geolocation service
//   ip_country       the country the embedded backend answers with
//   push_app_id      application id of the push service
//   web_address      the product's web address on shared day cards (none: left off)
//   support_email    the address the settings' contact sheet shows
//   terms_url        the terms page the settings open
//   privacy_url      the privacy page the settings open
//   product_lookup_url  the product-lookup service (barcode to product id)
//   product_search_url  the product-search service (name to product ids)
//   camera_fixtures  a folder of still images the camera plays instead of a
//                    device (tests, screenshots, demos)
//   functions_url    base address of the backend's cloud functions
//   download_url     the app's download link in the friends' invitation
//   chat_url         the coach chat service (default: the embedded backend's /chat)
//   cap_url          the coach usage service (default: the embedded backend's /cap)
//   chat_daily_limit messages a user may send the embedded coach per day
//   product_extraction_url  the nutrition-extraction service (photo links to product data)
//   product_adding_url      the product-adding service
//   product_extraction_answers  a folder of <code>.json answers the embedded
//                    extraction gives (it reads nothing from pictures)
//   app_group        id of the app group shared with the widget program (a
//                    folder name under <data>/app_groups/)

#include <QString>
#include <QUrl>

class Config {
public:
    // A missing file is no error (no settings); unreadable or not a JSON
    // object is. Settings of an earlier file are replaced.
    static bool loadFile(const QString &path, QString *error = nullptr);
    static QString value(const QString &key, const QString &defaultValue = {});

    static void setLocalBackendUrl(const QUrl &url);
    static QUrl localBackendUrl();
    // The setting as a URL, or the embedded backend when it is not set.
    static QUrl endpoint(const QString &key);
    // The setting as it is, or the embedded backend's route `localPath`.
    static QUrl endpoint(const QString &key, const QString &localPath);

    // Tests: forget the file and the local backend.
    static void reset();
};
