/*
 * Registers each service route of the local backend on the given server with one call per route
 * module. Every module adds its own paths, and the text-analysis route gets its default completion
 * delay.
 */
#include "backend/Routes.h"

#include "backend/BackendServer.h"
#include "backend/FriendRoutes.h"
#include "backend/ChatRoute.h"
#include "backend/ImageLinkRoute.h"
#include "backend/NameCheckRoute.h"
#include "backend/PasswordResetPage.h"
#include "backend/PhotoAnalysisRoute.h"
#include "backend/ProductRoutes.h"
#include "backend/TextAnalysisRoute.h"

void installBackendRoutes(BackendServer &server)
{
    addNameCheckRoute(server);
    addTextAnalysisRoute(server);
    addPhotoAnalysisRoute(server);
    addReanalysisRoute(server);
    addPasswordResetPage(server);
    addProductRoutes(server);
    addFriendRoutes(server);
    addChatRoutes(server);
    addImageLinkRoute(server);
}
