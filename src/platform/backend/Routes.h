#pragma once

class BackendServer;

// Adds every service route of the local backend to the server.
void installBackendRoutes(BackendServer &server);
