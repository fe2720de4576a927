#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A document whose day key or time stamp is missing is stored but never read
// back: the day's queries and the record readers pass it over. Writes of such
// documents check them first.
namespace datedwrite {

// Throws cloud::Error "invalid-argument" naming `what` and the field unless
// each of `days` holds a day key ("yyyy-MM-dd" of a real day) and each of
// `stamps` a time stamp (or the server's time stamp) in the stored range.
void require(const QString &what, const QVariantMap &data, const QStringList &days, const QStringList &stamps);

} // namespace datedwrite
