// The coach's wire: the event stream parser (every case also split at every
// byte), the usage readers on a fixed clock, the request body and the HTTP
// error's text.

#include "facility/Clock.h"
#include "services/ChatService.h"
#include "services/SseParser.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

QString opt(const std::optional<QString> &s) { return s ? *s : QStringLiteral("∅"); }

// One event as a short line: T text, S/E tool start/end, D done, X error.
QString show(const ChatEvent &e)
{
    if (auto *t = std::get_if<TextDelta>(&e)) return "T " + t->delta;
    // The args map goes out as compact JSON, so an absent or null args reads "{}" and a name-less
    // start leaves an empty slot, giving the two spaces expected in "S  {} ∅ ∅".
    if (auto *s = std::get_if<ToolStart>(&e))
        return QStringLiteral("S %1 %2 %3 %4")
            .arg(s->name, QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(s->args)).toJson(QJsonDocument::Compact)),
                 opt(s->summaryEn), opt(s->summaryAr));
    if (auto *t = std::get_if<ToolEnd>(&e))
        return QStringLiteral("E %1 %2 %3 %4").arg(t->name, t->ok ? "ok" : "fail", opt(t->summaryEn), opt(t->summaryAr));
    // capReached is printed as a number, so false shows as 0 in the expected "D 85 0".
    if (auto *d = std::get_if<DoneEvent>(&e))
        return d->usage ? QStringLiteral("D %1 %2").arg(d->usage->percent).arg(d->usage->capReached) : QStringLiteral("D ∅");
    return "X " + std::get<ErrorEvent>(e).message;
}

// The events, or "!" after them when the stream fails.
QStringList run(const QList<QByteArray> &chunks)
{
    // Chunks are fed in order and finish() then flushes what is still buffered. Any exception ends
    // the run with "!" after the events gathered so far, so a row expecting "T Hi", "!" requires
    // the parser to hand over the events that came before the failure however the chunks fall.
    QStringList out;
    SseParser parser;
    try {
        for (const QByteArray &c : chunks)
            for (const ChatEvent &e : parser.feed(c)) out << show(e);
        // finish() is what delivers a last block that has no blank line after it, and what fails a
        // body that ends partway through a character.
        for (const ChatEvent &e : parser.finish()) out << show(e);
    } catch (const std::exception &) {
        out << "!";
    }
    return out;
}

// With the trailing "Z", Qt::ISODate yields a UTC QDateTime, which the usage values are compared
// against.
QDateTime utc(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

} // namespace

class ChatProtocolTest : public QObject {
    Q_OBJECT
private slots:
    // Several tests pin the clock with Clock::setFixed; resetting here keeps one test's fixed time
    // from leaking into the next.
    void cleanup() { Clock::reset(); }

    void parser_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("events");
        const QStringList hi{"T Hi"};
        QTest::newRow("lf") << QByteArray("data: {\"delta\":\"Hi\"}\n\n") << hi;
        QTest::newRow("crlf") << QByteArray("data: {\"delta\":\"Hi\"}\r\n\r\n") << hi;
        // A lone CR ends a line on its own, so "\r\r" is a line end followed by the blank line
        // that dispatches the event.
        QTest::newRow("lone cr") << QByteArray("data: {\"delta\":\"Hi\"}\r\r") << hi;
        QTest::newRow("no space") << QByteArray("data:{\"delta\":\"Hi\"}\n\n") << hi;
        // Only one space after the colon is stripped. The second space stays in the data, and
        // because JSON allows leading whitespace the delta is still "Hi".
        QTest::newRow("two spaces keep one") << QByteArray("data:  {\"delta\":\"Hi\"}\n\n") << hi;
        // The name "message" is handled like an unnamed event, so its data is read as a text
        // delta.
        QTest::newRow("message name") << QByteArray("event: message\ndata: {\"delta\":\"Hi\"}\n\n") << hi;
        // The data lines are joined before parsing, so a JSON object can span them.
        QTest::newRow("object over two data lines")
            << QByteArray("data: {\"delta\":\ndata: \"Hi\"}\n\n") << hi;
        QTest::newRow("last block without empty line") << QByteArray("data: {\"delta\":\"Hi\"}") << hi;
        // Comment lines starting with ':', id and retry fields, and a line with no colon are all
        // skipped. The keep-alive placed between the data line and the blank line does not split
        // the event.
        QTest::newRow("keep-alives, id and retry ignored")
            << QByteArray(": ping\nid: 7\nretry: 10\nfoo\ndata: {\"delta\":\"Hi\"}\n: ping\n\n") << hi;
        // Split at every byte, this row cuts the multi-byte characters mid-sequence, so bytes must
        // be buffered and not decoded chunk by chunk.
        QTest::newRow("multi-byte text") << QByteArray("data: {\"delta\":\"مرحبا 👋\"}\n\n")
                                         << QStringList{QStringLiteral("T مرحبا 👋")};
        // Trailing spaces are trimmed from the event name, and a null summary_ar reads as absent
        // (∅).
        QTest::newRow("tool start, trailing spaces in the name")
            << QByteArray("event: tool_start   \ndata: {\"name\":\"getMeals\",\"args\":{\"d\":1},\"summary_en\":\"x\",\"summary_ar\":null}\n\n")
            << QStringList{QStringLiteral("S getMeals {\"d\":1} x ∅")};
        QTest::newRow("tool start without name or args")
            << QByteArray("event: tool_start\ndata: {\"args\":null}\n\n") << QStringList{QStringLiteral("S  {} ∅ ∅")};
        // ok holds only for the JSON value true, so the string "true" shows as fail. A numeric
        // summary_en of 3 becomes the text "3".
        QTest::newRow("tool end ok only when true")
            << QByteArray("event: tool_end\ndata: {\"name\":\"a\",\"ok\":true,\"summary_en\":3}\n\n"
                          "event: tool_end\ndata: {\"name\":\"a\",\"ok\":\"true\"}\n\n")
            << QStringList{QStringLiteral("E a ok 3 ∅"), QStringLiteral("E a fail ∅ ∅")};
        // The event name is cleared after each dispatched block, so the next unnamed block is read
        // as text, not as another tool end.
        QTest::newRow("name does not carry over")
            << QByteArray("event: tool_end\ndata: {\"name\":\"a\"}\n\ndata: {\"delta\":\"Hi\"}\n\n")
            << QStringList{QStringLiteral("E a fail ∅ ∅"), "T Hi"};
        // A named event with no data lines dispatches nothing. Compare the next row, where an
        // empty object does give a done event without usage.
        QTest::newRow("done without data is nothing") << QByteArray("event: done\n\n") << QStringList{};
        QTest::newRow("done, empty object") << QByteArray("event: done\ndata: {}\n\n") << QStringList{"D ∅"};
        QTest::newRow("done with usage")
            << QByteArray("event: done\ndata: {\"usage\":{\"percent\":85,\"capReached\":false}}\n\n")
            << QStringList{"D 85 0"};
        QTest::newRow("error event") << QByteArray("event: error\ndata: {\"message\":\"boom\"}\n\n")
                                     << QStringList{"X boom"};
        // Each skipped block is dropped on its own and the stream goes on to the final "Hi". An
        // unknown event name drops even a well-formed delta.
        QTest::newRow("skipped: not JSON, not an object, no text delta, unknown name")
            << QByteArray("data: nope\n\ndata: [1]\n\ndata: {\"delta\":5}\n\nevent: other\ndata: {\"delta\":\"x\"}\n\n"
                          "data: {\"delta\":\"Hi\"}\n\n")
            << hi;
        // Unlike the skipped cases, args that are present but not an object fail the whole stream.
        QTest::newRow("args not an object fails the stream")
            << QByteArray("data: {\"delta\":\"Hi\"}\n\nevent: tool_start\ndata: {\"args\":[1]}\n\n")
            << QStringList{"T Hi", "!"};
        QTest::newRow("malformed UTF-8 fails the stream")
            << QByteArray("data: {\"delta\":\"Hi\"}\n\ndata: {\"delta\":\"\xC3(\"}\n\n") << QStringList{"T Hi", "!"};
        // The body ends partway through a multi-byte character, so finish() must throw and not
        // drop the partial bytes silently.
        QTest::newRow("character cut at the end fails") << QByteArray("data: {\"delta\":\"\xD9") << QStringList{"!"};
    }

    // The same events whatever the chunks: split in two at every byte, and
    // fed one byte at a time.
    void parser()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, events);
        QCOMPARE(run({body}), events);
        // Every two-way split from 1 to size−1 must give exactly the events of the unsplit body.
        for (qsizetype i = 1; i < body.size(); ++i)
            QVERIFY2(run({body.left(i), body.mid(i)}) == events, qPrintable(QStringLiteral("split at %1").arg(i)));
        QList<QByteArray> bytes;
        for (char c : body) bytes << QByteArray(1, c);
        QCOMPARE(run(bytes), events);
    }

    void fromCap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("capped");
        QTest::addColumn<QDateTime>("resetsAt");
        // The default reset is the next KSA midnight after the fixed noon UTC. Since KSA is UTC+3,
        // that is 21:00 UTC on the same day.
        const QDateTime next = utc("2026-03-01T21:00:00Z");
        // A capped reply with no percent reads as 100. An uncapped one with no percent reads as 0,
        // as in the last row.
        QTest::newRow("only capped") << QByteArray("{\"capped\":true}") << 100 << true << next;
        // A percent sent as text is parsed as a number and rounded: 42.6 becomes 43.
        QTest::newRow("percent as text rounds") << QByteArray("{\"capped\":false,\"percent\":\"42.6\"}") << 43 << false << next;
        // A resetsAt given in epoch seconds that lies too far ahead, as the row name puts it, is
        // replaced by the default next reset.
        QTest::newRow("two days ahead is replaced")
            << QByteArray("{\"percent\":10,\"resetsAt\":1772539200}") << 10 << false << next;
        // A resetsAt earlier than the fixed clock is kept as sent, not replaced.
        QTest::newRow("past accepted")
            << QByteArray("{\"percent\":10,\"resetsAt\":1772355600}") << 10 << false << utc("2026-03-01T09:00:00Z");
        // The percent is clamped to 0..100: 150 becomes 100, and −5 becomes 0 in the next row.
        QTest::newRow("above 100") << QByteArray("{\"percent\":150}") << 100 << false << next;
        QTest::newRow("below 0") << QByteArray("{\"percent\":-5}") << 0 << false << next;
        // Only the JSON true counts as capped. The string "true" leaves the usage uncapped, with a
        // percent of 0.
        QTest::newRow("capped is only the JSON true") << QByteArray("{\"capped\":\"true\"}") << 0 << false << next;
    }
    void fromCap()
    {
        QFETCH(QByteArray, json);
        // The clock must be fixed before parsing, because the default resetsAt is derived from the
        // current time.
        Clock::setFixed(utc("2026-03-01T12:00:00Z"));
        const ChatUsage u = ChatUsage::fromCap(QJsonDocument::fromJson(json).object());
        QTEST(u.percent, "percent");
        QTEST(u.capReached, "capped");
        QTEST(u.resetsAt, "resetsAt");
    }

    // tryFromWire reads the done event's usage. It uses the key capReached, and it returns nothing
    // when percent is missing and the cap is not reached, or when the value is not an object.
    void tryFromWire()
    {
        Clock::setFixed(utc("2026-03-01T12:00:00Z"));
        const auto wire = [](const char *json) { return ChatUsage::tryFromWire(QJsonDocument::fromJson(json).object()); };
        const auto a = wire("{\"percent\":30}");
        QVERIFY(a);
        QCOMPARE(a->percent, 30);
        QVERIFY(!a->capReached);
        QCOMPARE(a->resetsAt, utc("2026-03-01T21:00:00Z"));
        QVERIFY(!wire("{\"capReached\":false}"));
        QVERIFY(!ChatUsage::tryFromWire(QJsonValue(5)));
        // With the cap reached and no percent, the percent is 100. Here resetsAt arrives as ISO
        // text, not as epoch seconds.
        const auto c = wire("{\"capReached\":true,\"resetsAt\":\"2026-03-02T00:00:00Z\"}");
        QCOMPARE(c->percent, 100);
        QCOMPARE(c->resetsAt, utc("2026-03-02T00:00:00Z"));
    }

    void nextReset()
    {
        Clock::setFixed(utc("2026-03-01T20:59:59Z"));
        QCOMPARE(ChatUsage::nextKsaMidnightUtc(), utc("2026-03-01T21:00:00Z"));
        // At exactly 21:00 UTC the reset moves to the next day, so "next" never returns the
        // current instant.
        Clock::setFixed(utc("2026-03-01T21:00:00Z"));
        QCOMPARE(ChatUsage::nextKsaMidnightUtc(), utc("2026-03-02T21:00:00Z"));
    }

    // The cached form round-trips; unreadable reset times read as none; the
    // reset's passing expires it.
    void cachedForm()
    {
        Clock::setFixed(utc("2026-03-01T12:00:00Z"));
        const ChatUsage u{85, false, utc("2026-03-01T21:00:00Z")};
        // The keys come out in alphabetical order, since QJsonObject sorts them, and resetsAt is
        // written with milliseconds and a Z suffix.
        QCOMPARE(QString::fromUtf8(QJsonDocument(u.toJson()).toJson(QJsonDocument::Compact)),
                 QStringLiteral("{\"capReached\":false,\"percent\":85,\"resetsAt\":\"2026-03-01T21:00:00.000Z\"}"));
        QCOMPARE(ChatUsage::fromJson(u.toJson()), u);
        // A cached form without a readable resetsAt is rejected whole, not given a default.
        QVERIFY(!ChatUsage::fromJson(QJsonDocument::fromJson("{\"percent\":5}").object()));
        QVERIFY(!ChatUsage::fromJson(QJsonDocument::fromJson("{\"percent\":5,\"resetsAt\":\"soon\"}").object()));
        // From 12:00 to 21:00 is 9 h, which is 32,400,000 ms.
        QCOMPARE(u.timeUntilResetMs(), 9 * 3600 * 1000LL);
        Clock::setFixed(utc("2026-03-01T21:00:01Z"));
        QVERIFY(u.isExpired());
        // Once the reset has passed, the remaining time clamps to 0 and never goes negative.
        QCOMPARE(u.timeUntilResetMs(), 0);
    }

    void requestBodyKeepsItsOrder()
    {
        // The keys appear in a fixed order, quotes in the message are escaped, and country is left
        // out when not given.
        QCOMPARE(ChatService::requestBody("u_1", "Hi \"you\"", 3, "en", std::nullopt),
                 QByteArray("{\"threadId\":\"u_1\",\"message\":\"Hi \\\"you\\\"\",\"assistantId\":3,\"language\":\"en\"}"));
        QCOMPARE(ChatService::requestBody("u_1", "مرحبا", 0, "fr", QString("Saudi Arabia")),
                 QByteArray("{\"threadId\":\"u_1\",\"message\":\"مرحبا\",\"assistantId\":0,\"language\":\"ar\",\"country\":\"Saudi Arabia\"}"));
        // An empty country string is left out just as a missing one is.
        QVERIFY(!ChatService::requestBody("u_1", "x", 1, "en", QString("")).contains("country"));
    }

    void httpErrorText()
    {
        const ChatHttpException json(401, QJsonDocument::fromJson("{\"error\":\"expired\"}").object(), "{\"error\":\"expired\"}");
        // error() takes the "error" string from the JSON body, and toString() prefixes it with the
        // status.
        QCOMPARE(json.error(), QStringLiteral("expired"));
        QCOMPARE(json.toString(), QStringLiteral("ChatHttpException(401): expired"));
        const ChatHttpException plain(500, std::nullopt, "Internal trouble");
        QCOMPARE(plain.error(), QStringLiteral("Internal trouble"));
        // A null "error" falls back to the raw body text, as a body with no JSON at all does.
        const ChatHttpException nullError(502, QJsonDocument::fromJson("{\"error\":null}").object(), "raw");
        QCOMPARE(nullError.error(), QStringLiteral("raw"));
    }
};

QTEST_GUILESS_MAIN(ChatProtocolTest)
#include "test_chat_protocol.moc"
