#pragma once

#include "http/RoutePaths.h"

#include <QString>
#include <QStringList>

class BackendServer;

// The social services of the local backend: usernames, friend requests,
// friendships and meal reactions. The caller is always the token's user.
//
// Usernames are compared without regard to case: "Sara" is taken when
// "sara" is held, so nobody can pass for someone else by a case change.
// The name a profile stores keeps the case its owner typed.
//
// The app writes the username straight into its profile after asking
// checkUsername, so two accounts that save one name at the same moment both
// keep it. The services never guess between them: a friend request to a
// name that two profiles hold is answered 404, and checkUsername reports the
// name taken to both, so each is asked to pick another at the next edit.
//
//   POST /checkUsername    {username, user_id, token} -> {available}
//   POST /friendRequest    {user_id, token, from_username, to_username}
//                          404 no such name, 403 oneself / already friends /
//                          no own username, 409 a pending request either
//                          way, 200 the request is written
//   POST /processFriendship {user_id, token, request_id, action}
//                          the addressee accepts or rejects, the sender
//                          revokes, only while pending; accepting sets both
//                          friends entries and the status in one transaction
//   POST /removeFriend     {user_id, friend_id, token} -> {status}; both
//                          entries go in one transaction
//   POST /reactToaMeal     {user_id, token, meal_owner_id, meal_id, emoji,
//                          lang} -> {status}; one of reactionEmojis(), only
//                          on a friend's meal; sets reactions.<caller>
void addFriendRoutes(BackendServer &server);

// 3 to 30 Latin letters or digits.
bool isValidUsername(const QString &name);
