/*
 * Shares by keeping copies: shareFile copies the file into the "shared" folder of the data folder.
 * Both sharing calls append a line to shares.log there and remember what they shared in
 * process-wide lists, which tests read and resetForTests empties.
 */
#include "device/ShareSheet.h"

#include "facility/DataDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {
QStringList g_shared;
QStringList g_texts;
}

QString ShareSheet::shareFile(const QString &path, const QRectF &origin)
{
    const QFileInfo source(path);
    if (!source.isFile()) throw std::runtime_error("Nothing to share: the file does not exist");
    const QDir folder(DataDir::subdir(QStringLiteral("shared")));
    QString target = folder.filePath(source.fileName());
    // A clash gets a counter before the suffix: photo.jpg, then photo-2.jpg, photo-3.jpg, until
    // the name is unused, so earlier shares are never overwritten.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder.filePath(source.completeBaseName() + QStringLiteral("-%1.").arg(n) + source.suffix());
    if (!QFile::copy(path, target)) throw std::runtime_error("The file could not be shared");
    QFile log(folder.filePath(QStringLiteral("shares.log")));
    // If the log cannot be opened the line is skipped and the share still counts. A line gives the
    // time, the copy's name and the origin rectangle as x,y,widthxheight.
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(QStringLiteral("%1 %2 origin=%3,%4,%5x%6\n")
                      .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), QFileInfo(target).fileName())
                      .arg(origin.x())
                      .arg(origin.y())
                      .arg(origin.width())
                      .arg(origin.height())
                      .toUtf8());
    // Only a file that was copied is remembered, and both the list and the return value hold the
    // copy's path, not the source's.
    g_shared.append(target);
    return target;
}

QStringList ShareSheet::sharedFiles() { return g_shared; }

void ShareSheet::shareText(const QString &text, const QString &subject)
{
    const QDir folder(DataDir::subdir(QStringLiteral("shared")));
    QFile log(folder.filePath(QStringLiteral("shares.log")));
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        // Text shares are logged as one compact JSON object per line, so a text with spaces or
        // newlines stays on a single line.
        const QJsonObject line{{QStringLiteral("at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("subject"), subject},
                               {QStringLiteral("text"), text}};
        log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }
    g_texts.append(text);
}

QStringList ShareSheet::sharedTexts() { return g_texts; }

void ShareSheet::resetForTests()
{
    g_shared.clear();
    g_texts.clear();
}
