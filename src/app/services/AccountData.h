#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

// What goes with a deleted account: every document the user owns, in every
// collection the app or the backend writes for them; the photos they
// uploaded; and their traces in other people's documents (the entry in each
// friend's list, their reactions on friends' meals, their name on products
// they added). Catalogues and the other users' own data stay.
namespace accountdata {

struct OwnedCollection {
    QString collection;
    QString ownerField; // the field that holds the owner's user id
};

// The collections whose documents belong to one user, each with the field
// naming the owner. A collection may appear twice (friend requests name
// both ends).
QList<OwnedCollection> ownedCollections();

// Storage folders whose files are named "<uid>_...".
QStringList photoFolders();

// Removes what belongs to `uid`: first the traces in other people's
// documents, then the owned documents (in batches) and the photos, and the
// profile document last, so that an interrupted run leaves a profile to
// start again from. Running it again finishes what a failed run left. Any
// failure stops the run and is thrown; a photo already gone is no failure.
QCoro::Task<void> removeAccountData(QString uid);

} // namespace accountdata
