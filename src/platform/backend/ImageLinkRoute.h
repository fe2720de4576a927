#pragma once

// The stand-in of the image-upload fallback `getImageLink`: a multipart form
// with the file part `image` (a JPEG of at most kMaxImageLinkBytes), `user_id`,
// `token` and `original_error`. The picture is stored as
// "meal_images/<uid>_<ms>.jpg" (the token's user, the server's clock) and the
// answer is {"status":"success","url":<its download URL>}; a refusal is an
// error status with `message`.

#include "http/RoutePaths.h"

class BackendServer;

inline constexpr long long kMaxImageLinkBytes = 10LL * 1024 * 1024;

void addImageLinkRoute(BackendServer &server);
