#pragma once

// The page a password-reset mail links to, on the local backend:
// GET /reset-password?code=... shows a small form for the new password,
// POST (a form: code, password) sets it. The code works once, for one hour,
// for its account only (cloud::Auth keeps the codes). Once the server
// listens, the accounts write this page's address into their mails.

#include "http/RoutePaths.h"

class BackendServer;


// Needs the server's accounts; without them it adds nothing.
void addPasswordResetPage(BackendServer &server);
