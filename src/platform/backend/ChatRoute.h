#pragma once

// The coach's two services on the local backend: /chat, a streamed reply, and
// /cap, today's usage. The reply is composed by a fixed responder, not a
// language model: it reads the caller's log and answers with plain figures,
// notes what it is asked to remember, and attaches a recipe, meal or plan
// card when asked for one.

#include <QObject>

class BackendServer;

// How the responder behaves; found on the server (ChatResponder::of).
class ChatResponder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static ChatResponder *of(BackendServer &server);

    int dailyLimit = 30;      // messages per day ("chat_daily_limit")
    int deltaGapMs = 30;      // between two pieces of text
    int holdAfterToolMs = 0;  // a pause once the first tool has started (a stall)
    int holdBeforeDoneMs = 0; // a pause before the reply is stored and done
    bool cutBeforeDone = false; // hang up without ending the reply
    bool endBeforeDone = false; // end the reply cleanly, without storing it or a done event
    bool failMidReply = false;  // an error event after the first piece of text
    int keepAliveMs = 15000;  // a comment while the reply is held
    int abandoned = 0;        // replies whose caller hung up before the end
};

void addChatRoutes(BackendServer &server);
