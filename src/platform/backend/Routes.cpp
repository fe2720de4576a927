#include "backend/Routes.h"

#include "backend/BackendServer.h"

void installBackendRoutes(BackendServer &server)
{
    Q_UNUSED(server);
}
