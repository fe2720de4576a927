/*
 * Turns stored thread, message and memory documents into plain records through
 * records::StrictReader. Each reader gets a path naming its document, such as "threads/<id>".
 * ChatMessage::fromDoc builds its tool events with ChatToolEvent::tryFromMap. StreamingTurn keeps
 * the live tool events of a reply in progress: openTool adds an event made by streaming, and
 * closeTool replaces it with the one resolved returns. Thread titles fall back from the
 * language-specific title, to the plain one, to a placeholder.
 */
#include "models/chat/ChatRecords.h"

#include "models/RecordReader.h"

namespace {
// The Arabic placeholder, used both to recognise a stored placeholder and as the fallback title.
const QString kNewChatAr = QStringLiteral("محادثة جديدة");
}

ChatThread ChatThread::fromDoc(const QString &id, const QVariantMap &data)
{
    const records::StrictReader r(QStringLiteral("threads/") + id, data);
    ChatThread t;
    t.id = id;
    t.title = r.text(QStringLiteral("title"));
    t.titleEn = r.optText(QStringLiteral("title_en"));
    t.titleAr = r.optText(QStringLiteral("title_ar"));
    t.updatedAt = r.optDateTime(QStringLiteral("updatedAt"));
    // is_deleted defaults to false when absent.
    t.isDeleted = r.boolean(QStringLiteral("is_deleted"), false);
    return t;
}

bool ChatThread::isPlaceholderTitle(const QString &title)
{
    // The English placeholder is compared case-insensitively, so "NEW CHAT" matches; the Arabic
    // one must match exactly. No trimming happens here.
    return title.toLower() == QLatin1String("new chat") || title == kNewChatAr;
}

QString ChatThread::titleFor(bool arabic) const
{
    const std::optional<QString> &own = arabic ? titleAr : titleEn;
    // A present but empty language title falls through to the plain title.
    if (own && !own->isEmpty()) return *own;
    const QString plain = title.trimmed();
    // A plain title that is a placeholder in either language is skipped, so an Arabic UI shows its
    // own placeholder instead of a stored "New chat".
    if (!plain.isEmpty() && !isPlaceholderTitle(plain)) return plain;
    return arabic ? kNewChatAr : QStringLiteral("New chat");
}

std::optional<ChatToolEvent> ChatToolEvent::tryFromMap(const QVariantMap &map, const QString &path)
{
    const records::StrictReader r(path, map);
    const QString name = r.text(QStringLiteral("name"));
    // Nameless events give none, which keeps every kept event's name non-empty.
    if (name.isEmpty()) return std::nullopt;
    ChatToolEvent e;
    e.name = name;
    e.args = r.map(QStringLiteral("args"));
    // ok is read through records::isTrue on the raw value, not through the strict reader.
    e.ok = records::isTrue(map.value(QStringLiteral("ok")));
    e.summaryEn = r.optText(QStringLiteral("summary_en"));
    e.summaryAr = r.optText(QStringLiteral("summary_ar"));
    return e;
}

ChatToolEvent ChatToolEvent::streaming(const QString &name, const QVariantMap &args, std::optional<QString> summaryEn,
                                       std::optional<QString> summaryAr)
{
    ChatToolEvent e;
    e.name = name;
    e.args = args;
    // A streaming event starts running, with ok false until it is resolved.
    e.running = true;
    e.summaryEn = std::move(summaryEn);
    e.summaryAr = std::move(summaryAr);
    return e;
}

ChatToolEvent ChatToolEvent::resolved(bool ok, std::optional<QString> summaryEn,
                                      std::optional<QString> summaryAr) const
{
    // The copy keeps name and args. Both summaries are replaced, so passing none clears earlier
    // ones.
    ChatToolEvent e = *this;
    e.running = false;
    e.ok = ok;
    e.summaryEn = std::move(summaryEn);
    e.summaryAr = std::move(summaryAr);
    return e;
}

ChatMessage ChatMessage::fromDoc(const QString &id, const QVariantMap &data)
{
    const QString doc = QStringLiteral("messages/") + id;
    const records::StrictReader r(doc, data);
    ChatMessage m;
    m.id = id;
    m.threadId = r.text(QStringLiteral("threadId"));
    // Any role other than exactly "user", including a missing one, becomes Model.
    m.role = r.text(QStringLiteral("role")) == QLatin1String("user") ? ChatRole::User : ChatRole::Model;
    m.text = r.text(QStringLiteral("text"));
    const QVariant events = data.value(QStringLiteral("toolEvents"));
    // toolEvents stays unset unless the field is a list, so an absent field differs from an empty
    // list. Each path uses the original index, for example "messages/abc.toolEvents[2]", even when
    // earlier entries were skipped.
    if (events.typeId() == QMetaType::QVariantList) {
        QList<ChatToolEvent> list;
        const QVariantList items = events.toList();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].typeId() != QMetaType::QVariantMap) continue;
            if (auto e = ChatToolEvent::tryFromMap(items[i].toMap(), doc + QStringLiteral(".toolEvents[%1]").arg(i)))
                list.append(*e);
        }
        m.toolEvents = list;
    }
    return m;
}

ChatMemory ChatMemory::fromDoc(const QString &id, const QVariantMap &data)
{
    const records::StrictReader r(QStringLiteral("memories/") + id, data);
    ChatMemory m;
    m.id = id;
    m.textEn = r.text(QStringLiteral("text_en"));
    m.textAr = r.text(QStringLiteral("text_ar"));
    m.createdAt = r.optDateTime(QStringLiteral("createdAt"));
    return m;
}

void StreamingTurn::openTool(const QString &name, const QVariantMap &args, std::optional<QString> summaryEn,
                             std::optional<QString> summaryAr)
{
    tools.append(ChatToolEvent::streaming(name, args, std::move(summaryEn), std::move(summaryAr)));
}

void StreamingTurn::closeTool(const QString &name, bool ok, std::optional<QString> summaryEn,
                              std::optional<QString> summaryAr)
{
    // Searching from the end resolves the newest running event of that name, so overlapping calls
    // of one tool close latest first.
    for (qsizetype i = tools.size() - 1; i >= 0; --i) {
        if (tools[i].name == name && tools[i].running) {
            tools[i] = tools[i].resolved(ok, std::move(summaryEn), std::move(summaryAr));
            return;
        }
    }
}
