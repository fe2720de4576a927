#pragma once

#include <QFileDevice>
#include <QStringList>

// Files holding the user's log, accounts, secrets or one-time links are the
// owner's alone. Their mode is set when they are made, and set again at start
// for the ones that last, since a copy or a hand may have loosened it since.
namespace OwnerOnly {

inline constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

// Takes every access of others (group and other) off each path that exists;
// the owner's own access stays as it is. A path that is a link is left alone,
// never its target (which may be anyone's file). False when one could not be
// changed.
bool tighten(const QStringList &paths);

// The folder and its missing parents, made; the folder itself owner-only.
bool makeFolder(const QString &path);

} // namespace OwnerOnly
