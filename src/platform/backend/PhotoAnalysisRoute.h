#pragma once

// The stand-in of the photo-analysis service, at its root path
// (photoAnalysisPath on the local backend).
//
// A request that names an existing meal (`doc_id`) asks for that meal to be
// analysed again; the meal must belong to the caller (the token's user). The
// answer comes at once ({"status": "processing", "doc_id": ...}) and the meal
// is set "processing"; a moment later the analysis of the meal's note (or,
// for a described meal, its description) completes it from the food table, or
// fails it with an error message: there is no photo recognition here, so a
// meal whose text names no known food fails with a message that says so.
// The pending analysis is a job of the server: a restart finishes it.
// A `doc_id` that is not a document id ("..", "a/b") is refused with 400.
//
// A request without `doc_id` is a new photo: `storage_path` names an object
// of the caller under meal_images/ (a path or a download URL of the local
// storage), `meal_type` one of the four, `date` a day key. The meal is
// written here (source "camera", imageUrl the path, the note) and analysed
// from its note the same way; the photo itself is never read.
//
// Request fields: image_url (text or null), notes, user_id, token, meal_type,
// doc_id, lang.
//
// The re-analysis service (reanalysisPath) works the same way on the meal's
// stored note and description (its request has user_id, doc_id, token and
// lang only) and marks a completed meal "reanalyzed".

#include "http/RoutePaths.h"

#include <QString>

class BackendServer;

inline constexpr int photoAnalysisDelayMs = 1500;

// Adds (or replaces) the route on `server`; the meal is completed
// `completeAfterMs` after the answer.
void addPhotoAnalysisRoute(BackendServer &server, int completeAfterMs = photoAnalysisDelayMs);

void addReanalysisRoute(BackendServer &server, int completeAfterMs = photoAnalysisDelayMs);

// The error message of a meal whose text names no known food.
QString notRecognisedMessage(const QString &lang);
