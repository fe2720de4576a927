#pragma once

#include <QString>

class UserModel;

// The first user-perceived character (grapheme cluster) of a text: a
// joined emoji or a letter with its marks stays whole. Empty for empty text.
QString firstGrapheme(const QString &text);

// What a person's round avatar shows among friends: their emoji, else the
// first character of their name, else "?" (also with no profile).
QString avatarText(const UserModel *profile);
