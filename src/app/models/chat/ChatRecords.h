#pragma once

// The coach conversation as the backend stores it (threads, messages,
// memories) and the reply being streamed. Readers are pure; a stored field of
// another type than the record's fails the document with RecordError.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ChatThread {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
public:
    QString id;
    QString title;
    std::optional<QString> titleEn;
    std::optional<QString> titleAr;
    std::optional<QDateTime> updatedAt;
    bool isDeleted = false;

    static ChatThread fromDoc(const QString &id, const QVariantMap &data);
    // The stored title in the UI's language, else the plain one, else the
    // placeholder of a new chat.
    Q_INVOKABLE QString titleFor(bool arabic) const;
    static bool isPlaceholderTitle(const QString &title);
};

enum class ChatRole { User, Model };

class ChatToolEvent {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool running MEMBER running)
    Q_PROPERTY(bool ok MEMBER ok)
public:
    QString name; // never empty
    QVariantMap args;
    bool running = false;
    bool ok = false;
    std::optional<QString> summaryEn;
    std::optional<QString> summaryAr;

    // A stored event; none without a name. Throws RecordError on a field of
    // the wrong type.
    static std::optional<ChatToolEvent> tryFromMap(const QVariantMap &map, const QString &path = {});
    static ChatToolEvent streaming(const QString &name, const QVariantMap &args, std::optional<QString> summaryEn,
                                   std::optional<QString> summaryAr);
    ChatToolEvent resolved(bool ok, std::optional<QString> summaryEn, std::optional<QString> summaryAr) const;

    bool operator==(const ChatToolEvent &) const = default;
};

class ChatMessage {
public:
    QString id; // the document's, for the views' rows
    QString threadId;
    ChatRole role = ChatRole::Model;
    QString text;
    std::optional<QList<ChatToolEvent>> toolEvents;

    static ChatMessage fromDoc(const QString &id, const QVariantMap &data);
};

class ChatMemory {
public:
    QString id;
    QString textEn;
    QString textAr;
    std::optional<QDateTime> createdAt;

    static ChatMemory fromDoc(const QString &id, const QVariantMap &data);
};

// The coach's reply while it streams in; changed only by the controller.
class StreamingTurn {
public:
    QString buffer;
    QList<ChatToolEvent> tools; // in the order their starts arrived
    bool done = false;
    bool failed = false;

    void appendDelta(const QString &delta) { buffer += delta; }
    void openTool(const QString &name, const QVariantMap &args, std::optional<QString> summaryEn,
                  std::optional<QString> summaryAr);
    // Resolves the latest running tool of that name; nothing when none runs.
    void closeTool(const QString &name, bool ok, std::optional<QString> summaryEn, std::optional<QString> summaryAr);
    QString assembledText() const { return buffer; }
};

// One sent message whose reply the stored messages have not replaced yet.
struct PendingTurn {
    QString userText;
    std::shared_ptr<StreamingTurn> turn;
    int baselineCount = 0; // messages of the thread when it was sent
};
