#pragma once

// The stand-in of the text-analysis service, at its root path
// (textAnalysisPath on the local backend).
//
// Request (JSON): food_description, user_id, token, meal_type, date, lang.
// The caller is the token's user; a user_id naming anyone else is refused
// (403) before anything is written. A valid request creates the meal document
// in `meals` with the status "processing" and answers at once
// {"status": "processing", "doc_id": <id>}; a moment later the description is
// read with the food table and the meal is completed with its nutrition, or
// set "failed" with an error message when no food was recognised. The meal
// and its pending analysis (a job of the server) are written together, and
// a restart finishes the analysis.
//
// Refused with 400: a description that is missing, empty or longer than
// kMaxDescriptionLength, a meal type other than the four, a date that is not
// a "yyyy-MM-dd" day or lies outside isMealDate.

#include "http/RoutePaths.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

struct BackendReply;

class BackendServer;

inline constexpr int textAnalysisDelayMs = 1500;
inline constexpr int kMaxDescriptionLength = 1000;

// Adds (or replaces) the route on `server`; the meal is completed
// `completeAfterMs` after the answer.
void addTextAnalysisRoute(BackendServer &server, int completeAfterMs = textAnalysisDelayMs);

// The days a meal can be logged on: from kFirstMealDate to tomorrow (a day
// ahead leaves room for time zones; a date years ahead is a typing slip).
inline const QDate kFirstMealDate{2000, 1, 1};
bool isMealDate(const QDate &day);

// The 400 of a body whose `meal_type` is not one of the four or whose `date`
// is not a day key a meal can be logged on; nothing when both hold.
std::optional<BackendReply> refuseMealTypeOrDate(const QJsonObject &body);
// The body's `lang`: "en", else "ar".
QString requestLanguage(const QJsonObject &body);

// The error message of a description that names no known food.
QString descriptionNotRecognisedMessage(const QString &lang);
