#pragma once

// What the app and the local backend agree on: the services' paths, the
// storage folders requests name, and the reaction emojis a meal accepts.
// Both sides include this header, so a path is written once.

#include <QString>
#include <QStringList>

// Services at their own address (each may be set apart by a setting).
inline constexpr const char *textAnalysisPath = "/text-analysis";
inline constexpr const char *photoAnalysisPath = "/photo-analysis";
inline constexpr const char *reanalysisPath = "/reanalysis";
inline constexpr const char *imageLinkPath = "/getImageLink";
inline constexpr const char *productLookupPath = "/getProductByBarcode";
inline constexpr const char *productSearchPath = "/findProductsmangopotatokabsa";
inline constexpr const char *productExtractionPath = "/extractProductData";
inline constexpr const char *productAddingPath = "/addProduct";
inline constexpr const char *chatPath = "/chat";
inline constexpr const char *chatCapPath = "/cap";
inline constexpr const char *nameCheckPath = "/check-name";
inline constexpr const char *locationPath = "/api/json/";
inline constexpr const char *passwordResetPath = "/reset-password";

// Cloud functions, called by name under the functions' address.
inline constexpr const char *checkUsernameFunction = "checkUsername";
inline constexpr const char *friendRequestFunction = "friendRequest";
inline constexpr const char *processFriendshipFunction = "processFriendship";
inline constexpr const char *removeFriendFunction = "removeFriend";
inline constexpr const char *reactToMealFunction = "reactToaMeal";

// Storage folders the requests name.
inline constexpr const char *mealImagesFolder = "meal_images";
inline constexpr const char *productPhotosFolder = "products";

// The 24 emojis a meal can be given, in the picker's order, with their
// variation selectors and joiners.
inline const QStringList &reactionEmojis()
{
    static const QStringList emojis{
        QStringLiteral("\u2764\uFE0F"), QStringLiteral("😋"), QStringLiteral("🤤"), QStringLiteral("😍"),
        QStringLiteral("🥰"),          QStringLiteral("🔥"), QStringLiteral("💯"), QStringLiteral("👏"),
        QStringLiteral("🙌"),          QStringLiteral("👍"), QStringLiteral("💪"), QStringLiteral("\u2728"),
        QStringLiteral("\u2B50"),      QStringLiteral("🥳"), QStringLiteral("🤩"), QStringLiteral("😎"),
        QStringLiteral("🫶"),          QStringLiteral("🙏"), QStringLiteral("🌙"), QStringLiteral("🥘"),
        QStringLiteral("🍽\uFE0F"),    QStringLiteral("👨\u200D🍳"), QStringLiteral("🎉"),
        QStringLiteral("\u26A1\uFE0F"),
    };
    return emojis;
}
