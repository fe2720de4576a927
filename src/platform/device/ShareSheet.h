#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

// The platform share sheet's stand-in: a shared file is copied into the data
// folder's "shared" folder (a new name when one is taken) and the share is
// recorded in "shared/shares.log".
class ShareSheet {
public:
    // The copy's path; throws std::runtime_error when the file cannot be copied.
    static QString shareFile(const QString &path, const QRectF &origin);
    // A text with its subject: recorded in "shared/shares.log" as one JSON line.
    static void shareText(const QString &text, const QString &subject);
    // The texts shared by this process, oldest first.
    static QStringList sharedTexts();
    // The copies made by this process, oldest first.
    static QStringList sharedFiles();
    static void resetForTests();
};
