#include "controllers/AuthController.h"

#include "utils/Session.h"

void AuthController::signOut() { Session::signOut(); }
