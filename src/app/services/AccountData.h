#pragma once

#include <QCoroTask>
#include <QStringList>

// What goes with a deleted account: the profile document, every document of
// the user's own logs (meals, water, steps, weights, activities, exercise
// sessions) and the meal photos in storage. Catalogues, other users'
// profiles and the friend requests stay: the backend alone writes those.
namespace accountdata {

// The collections whose documents carry the owner in "userId".
QStringList ownedCollections();

// Removes what belongs to `uid`, one batch per collection; a failure stops
// the run (what was removed stays removed) and is thrown.
QCoro::Task<void> removeAccountData(QString uid);

} // namespace accountdata
