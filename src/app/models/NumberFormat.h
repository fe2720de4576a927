#pragma once

#include <QString>
#include <QtGlobal>

// Number texts as the rest of the system writes them (the backend, stored text
// forms, identifiers): a real keeps its ".0" when it is whole ("320.0"), large and
// tiny magnitudes switch to an exponent ("1e+21", "1.5e-7"), integers are plain.
// Qt's own number output (QJsonValue, QString::number) differs on all of these.
namespace numfmt {

// Shortest text that reads back as the same double.
QString numToString(double value);
QString intToString(qint64 value);

// Rounds to the nearest integer, halves away from zero. Non-finite input gives 0
// and values beyond the qint64 range saturate, so a derived figure never turns
// into undefined behaviour.
qint64 roundHalfAwayFromZero(double value);

} // namespace numfmt
