#pragma once

// Keeps every warning the process prints while it lives (and still prints
// it), so that a road can fail on what QML wrote meanwhile: a binding loop,
// a TypeError, a delegate that could not be made.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class MessageLog {
public:
    MessageLog() { s_log = this; m_previous = qInstallMessageHandler(&MessageLog::handle); }
    ~MessageLog() { qInstallMessageHandler(m_previous); s_log = nullptr; }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The warnings (and worse), and QML's notes, kept so far that contain `part`.
    QStringList containing(const QString &part) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList out;
        for (const QString &line : m_lines)
            if (line.contains(part)) out.append(line);
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // QML notes (a delegate it could not make) come at the info level,
        // after the file they concern.
        const bool fromQml = text.startsWith(QLatin1String("qrc:")) || text.startsWith(QLatin1String("file:"));
        const bool kept = type != QtDebugMsg && (type != QtInfoMsg || fromQml);
        if (MessageLog *log = s_log; log && kept) {
            QMutexLocker lock(&log->m_mutex);
            log->m_lines.append(text);
        }
        if (s_log && s_log->m_previous) s_log->m_previous(type, context, text);
    }

    inline static MessageLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
