/*
 * Picks what a round avatar shows: the profile's trimmed emoji when set, else the first grapheme
 * of the trimmed name found by QTextBoundaryFinder, else "?".
 */
#include "utils/Avatar.h"

#include "models/UserModel.h"

#include <QTextBoundaryFinder>

QString firstGrapheme(const QString &text)
{
    if (text.isEmpty()) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary gives -1 when no boundary is found, and the whole text is then returned.
    return end > 0 ? text.left(end) : text;
}

QString avatarText(const UserModel *profile)
{
    if (!profile) return QStringLiteral("?");
    const QString emoji = profile->personalEmojiText().trimmed();
    if (!emoji.isEmpty()) return emoji;
    const QString initial = firstGrapheme(profile->name.trimmed());
    return initial.isEmpty() ? QStringLiteral("?") : initial;
}
