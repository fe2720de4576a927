/*
 * Defines the events a coach reply stream can yield as one variant: a piece of reply text, the
 * start and end of a tool call with optional English and Arabic summaries, completion with
 * optional usage, and an error message.
 */
#pragma once

#include "models/chat/ChatUsage.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <variant>

// One event of a coach reply stream.
struct TextDelta {
    QString delta;
};
struct ToolStart {
    QString name;
    QVariantMap args;
    std::optional<QString> summaryEn;
    std::optional<QString> summaryAr;
};
struct ToolEnd {
    QString name;
    bool ok = false;
    std::optional<QString> summaryEn;
    std::optional<QString> summaryAr;
};
struct DoneEvent {
    std::optional<ChatUsage> usage;
};
struct ErrorEvent {
    QString message;
};

using ChatEvent = std::variant<TextDelta, ToolStart, ToolEnd, DoneEvent, ErrorEvent>;

// "TextDelta", "ToolStart", ... for the log.
const char *chatEventKind(const ChatEvent &event);
