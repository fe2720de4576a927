#pragma once

#include "store/AppGroupStore.h"

#include <QString>

#include <memory>

// Reading the store the app shares with the widgets. Every value has a
// default: a missing key or a value of another type gives it, silently.
namespace WidgetStore {

// A new handle on the shared store of the data folder for each reader;
// none when the folder cannot be opened.
std::unique_ptr<AppGroupStore> open(const QString &dataDir);
QString folder(const QString &dataDir);

// The stored number's integer value (a real number truncated toward zero);
// the default when there is no store, no value or a value that is not a number.
qint64 readStoreInt(const AppGroupStore *store, const QString &key, qint64 fallback);
// The same rule over values already read (inside a locked update).
qint64 readStoreInt(const AppGroupStore::Values &values, const QString &key, qint64 fallback);
QString readStoreText(const AppGroupStore *store, const QString &key, const QString &fallback = {});
// True exactly when "lang" is the text "ar" (Arabic also without a value or a store).
bool readIsArabic(const AppGroupStore *store);

} // namespace WidgetStore
