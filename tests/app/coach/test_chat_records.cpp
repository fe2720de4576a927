// Chat records and personas as the stored documents give them, and the
// reply's block splitter.

#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "models/RecordReader.h"
#include "models/chat/ChatRecords.h"
#include "screens/home/MainNavigationState.h"
#include "utils/MarkdownBlocks.h"

#include <QtTest>

// Tests how chat threads, messages, tool events and coach personas are read from stored documents,
// and how assistant markdown is cut into text pieces and fenced or indented blocks. Each
// data-driven case pairs a _data method that lists rows with a test that reads each row through
// QFETCH and checks it with QTEST. Only the catalogue test opens the local cloud fixture, and
// cleanup closes it after every test so the next one starts without an open cloud. The streaming
// cases check both the rows that result and which model signals were sent to get there.
class ChatRecordsTest : public QObject {
    Q_OBJECT
    LocalCloudFixture f;

private slots:
    // Runs after every test function, so a cloud opened by the catalogue test is always closed
    // before the next test begins.
    void cleanup() { f.closeCloud(); }

    void titleFor_data()
    {
        // doc holds the stored fields; ar and en are the titles expected for the Arabic and the
        // English UI.
        QTest::addColumn<QVariantMap>("doc");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("en");
        // Each language-specific field wins over the plain title for its own language.
        QTest::newRow("own language first") << QVariantMap{{"title", "x"}, {"title_ar", "غداء"}, {"title_en", "Lunch"}}
                                            << "غداء" << "Lunch";
        // "NEW Chat" matches the placeholder whatever its letter case, and an empty title_ar
        // counts as absent, so both languages get their translated placeholder.
        QTest::newRow("placeholder in any case") << QVariantMap{{"title", "NEW Chat"}, {"title_ar", ""}}
                                                 << "محادثة جديدة" << "New chat";
        QTest::newRow("arabic placeholder") << QVariantMap{{"title", "محادثة جديدة"}} << "محادثة جديدة" << "New chat";
        // With no language fields, the plain title is used for both languages after surrounding
        // spaces are trimmed.
        QTest::newRow("plain title trimmed") << QVariantMap{{"title", "  Protein ideas  "}} << "Protein ideas"
                                             << "Protein ideas";
        // An empty document falls back to the placeholder in both languages.
        QTest::newRow("nothing") << QVariantMap{} << "محادثة جديدة" << "New chat";
    }
    void titleFor()
    {
        QFETCH(QVariantMap, doc);
        // The document id is passed apart from the fields, as a stored document gives them.
        const ChatThread t = ChatThread::fromDoc("t1", doc);
        QTEST(t.titleFor(true), "ar");
        QTEST(t.titleFor(false), "en");
    }

    void messageReading()
    {
        // Of these five entries only two survive: the empty name, the missing name and the bare
        // string are dropped, leaving saveMemory and getMeals.
        const QVariantList events{QVariantMap{{"name", "saveMemory"}, {"ok", true}, {"summary_en", "Noted"}},
                                  QVariantMap{{"name", ""}}, QVariantMap{{"args", QVariantMap{}}}, QString("junk"),
                                  QVariantMap{{"name", "getMeals"}, {"ok", "true"}, {"args", QVariantMap{{"d", 1}}}}};
        const ChatMessage m = ChatMessage::fromDoc("m1", {{"threadId", "t"}, {"role", "assistant"}, {"toolEvents", events}});
        // The stored role "assistant" reads as ChatRole::Model.
        QCOMPARE(m.role, ChatRole::Model);
        QCOMPARE(m.toolEvents->size(), 2);
        QCOMPARE(m.toolEvents->at(0).summaryEn, std::optional<QString>("Noted"));
        // ok stored as the string "true" reads as false, and a stored event is never left running.
        QVERIFY(!m.toolEvents->at(1).ok);
        QVERIFY(!m.toolEvents->at(1).running);
        QCOMPARE(ChatMessage::fromDoc("m2", {{"role", "user"}}).role, ChatRole::User);
        // A toolEvents value that is not a list gives no list at all, the same as when the field
        // is absent.
        QVERIFY(!ChatMessage::fromDoc("m3", {{"toolEvents", "no list"}}).toolEvents);
        QVERIFY(!ChatMessage::fromDoc("m4", {}).toolEvents);
        // A text field of the wrong type throws RecordError instead of being converted.
        QVERIFY_THROWS_EXCEPTION(RecordError, ChatMessage::fromDoc("m5", {{"text", 5}}));
    }

    // The latest running tool of the name resolves; summaries are replaced.
    void closeTool()
    {
        StreamingTurn turn;
        turn.openTool("getMeals", {}, "first", std::nullopt);
        turn.openTool("getMeals", {}, "second", std::nullopt);
        // Two getMeals events are running; the close falls on the later one, index 1, and its
        // English summary ends empty because the nullopt passed here replaces whatever it held.
        turn.closeTool("getMeals", true, std::nullopt, std::nullopt);
        QVERIFY(turn.tools[0].running);
        QVERIFY(!turn.tools[1].running);
        QVERIFY(turn.tools[1].ok);
        QVERIFY(!turn.tools[1].summaryEn);
        const QList<ChatToolEvent> before = turn.tools;
        // No running event is named saveMemory, so the whole list stays equal to the copy.
        turn.closeTool("saveMemory", true, "x", "y");
        QCOMPARE(turn.tools, before);
        // Index 1 is already closed, so this close falls on index 0, the only getMeals event still
        // running.
        turn.closeTool("getMeals", false, "done", "تم");
        QVERIFY(!turn.tools[0].running);
        QCOMPARE(turn.tools[0].summaryAr, std::optional<QString>("تم"));
    }

    void personaReading_data()
    {
        QTest::addColumn<QString>("docId");
        QTest::addColumn<QVariantMap>("doc");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("female");
        // 3.7 is cut to 3, and with no gender field the gender reads as "male".
        QTest::newRow("id field, fraction dropped") << "x" << QVariantMap{{"id", 3.7}} << 3 << "male" << false;
        // With no id field the numeric document id 4 is used; " Female " is trimmed and
        // lower-cased, so isFemale holds.
        QTest::newRow("id from the document id") << "4" << QVariantMap{{"gender", " Female "}} << 4 << "female" << true;
        // A document id that is not a number gives id 0, and an empty gender stays empty instead
        // of taking the "male" default.
        QTest::newRow("id not a number") << "coach" << QVariantMap{{"gender", ""}} << 0 << "" << false;
    }
    void personaReading()
    {
        QFETCH(QString, docId);
        QFETCH(QVariantMap, doc);
        const Assistant a = Assistant::fromDoc(docId, doc);
        QTEST(a.id, "id");
        QTEST(a.gender, "gender");
        QTEST(a.isFemale(), "female");
    }

    void personaNames()
    {
        // name_ar is trimmed; the empty name_en and desc_ar fall back to the other language's
        // text.
        const Assistant a = Assistant::fromDoc("1", {{"name_ar", " ليلى "}, {"name_en", ""}, {"desc_ar", ""}, {"desc_en", "Warm"}});
        QCOMPARE(a.nameFor(false), QStringLiteral("ليلى"));
        QCOMPARE(a.descFor(true), QStringLiteral("Warm"));
        // The built-in persona's avatar is the asset with index 0.
        QCOMPARE(Assistant::builtInDefault().avatarAsset(), QStringLiteral("pics/assistants_emojis/0.webp"));
    }

    // The catalogue is sorted by id and one malformed document is left out;
    // the current coach is the profile's choice, else the first, else the
    // built-in one.
    void catalogueAndCurrentCoach()
    {
        f.openCloud();
        // With no controller at all, currentAssistant falls back to the built-in coach.
        QCOMPARE(currentAssistant(nullptr).nameFor(false), QStringLiteral("Nalvo"));
        QCOMPARE(MainNavigationState::coachAvatar(nullptr), QString()); // the built-in coach has no picture: the ✨ shows
        f.signUp();
        // The profile chooses coach 2 before any persona exists, so the choice must hold once the
        // catalogue arrives.
        f.writeProfile(f.uid, {{"coachId", 2}});
        f.put("assistants/a", {{"id", 3}, {"name_en", "C"}});
        f.put("assistants/b", {{"id", 1}, {"name_en", "A"}});
        f.put("assistants/c", {{"id", 2}, {"name_en", "B"}});
        // An id that is not a number makes this document malformed, so three personas are listed,
        // not four.
        f.put("assistants/broken", {{"id", "seven"}});
        auto *user = AppRuntime::registerUserControllers().user;
        auto *assistants = Registry::put(new AssistantController(user));
        // QTRY waits because the catalogue arrives asynchronously from the cloud.
        QTRY_COMPARE(assistants->assistantList().size(), 3);
        QVERIFY(assistants->isLoaded());
        // Order follows the id field (1, 2, 3), not the document names a, b, c.
        QCOMPARE(assistants->assistantList()[0].id, 1);
        QCOMPARE(assistants->assistantList()[2].id, 3);
        QTRY_VERIFY(user->userModel().has_value());
        QCOMPARE(currentAssistantOrNull(assistants)->id, 2);
        QCOMPARE(MainNavigationState::coachAvatar(assistants), QStringLiteral("image://asset/pics/assistants_emojis/2.webp"));
        // Coach 9 is not in the catalogue: currentAssistantOrNull gives null, while
        // currentAssistant and the avatar fall back to the first persona by id.
        f.writeProfile(f.uid, {{"coachId", 9}});
        QTRY_COMPARE(user->userModel()->coachId, std::optional<int>(9));
        QVERIFY(!currentAssistantOrNull(assistants));
        QCOMPARE(currentAssistant(assistants).id, 1);
        QCOMPARE(MainNavigationState::coachAvatar(assistants), QStringLiteral("image://asset/pics/assistants_emojis/1.webp"));
        f.signOut();
        // Signing out clears the list and the loaded flag.
        QTRY_VERIFY(!assistants->isLoaded());
        QVERIFY(assistants->assistantList().isEmpty());
    }

    void blockSplitter_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("pieces"); // "t:<text>" or "b:<info>:<body>"
        QTest::newRow("text only") << "Hi **there**\n\n- a\n- b" << QStringList{"t:Hi **there**\n\n- a\n- b"};
        // Text pieces lose the blank lines around the fence, so "Try this:" keeps no trailing
        // newline.
        QTest::newRow("fenced card between text")
            << "Try this:\n\n```recipe\n{\"title\":\"Soup\"}\n```\nEnjoy"
            << QStringList{"t:Try this:", "b:recipe:{\"title\":\"Soup\"}", "t:Enjoy"};
        // The info string after a tilde fence is kept whole, prefix included.
        QTest::newRow("tilde fence, language prefix kept")
            << "~~~language-json\n{}\n~~~" << QStringList{"b:language-json:{}"};
        // A fence with no closing line takes everything to the end of the input as its body,
        // partial JSON included.
        QTest::newRow("unclosed fence runs to the end") << "A\n```meal\n{\"id\":" << QStringList{"t:A", "b:meal:{\"id\":"};
        // Lines indented by four spaces after a blank line form a block with an empty info string
        // and their indent removed.
        QTest::newRow("indented block after a blank line")
            << "Code:\n\n    x = 1\n    y = 2\n\nAfter" << QStringList{"t:Code:", "b::x = 1\ny = 2", "t:After"};
        // An indented line after a list item continues the item, so the whole input stays one text
        // piece.
        QTest::newRow("list continuation is not code")
            << "- item\n\n    more of the item" << QStringList{"t:- item\n\n    more of the item"};
    }
    void blockSplitter()
    {
        QFETCH(QString, markdown);
        QStringList got;
        for (const MarkdownPiece &p : splitMarkdownBlocks(markdown))
            got << (p.kind == MarkdownPiece::Block ? "b:" + p.info + ":" + p.text : "t:" + p.text);
        QTEST(got, "pieces");
    }

    // A streamed piece changes the growing block alone: the rows above keep
    // their delegates (no reset, no change, nothing inserted or removed above).
    void streamedPiece_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QStringList>("rows"); // "t:" a text block, "j:" one joined to the block above, "b:<info>:"
        QTest::addColumn<int>("firstTouched"); // rows above it must not be signalled
        // " four." completes "Three" in row 1 and "Five" is added as row 2; row 0 stays untouched,
        // so firstTouched is 1.
        QTest::newRow("piece closes a paragraph")
            << "One two.\n\nThree" << " four.\n\nFive" << QStringList{"t:One two.", "j:Three four.", "j:Five"} << 1;
        // The piece only grows the open fence body in row 2, so both text rows above are left
        // alone.
        QTest::newRow("piece inside a fence")
            << "Intro\n\nMore\n\n```recipe\n{\"a\":" << "1,\n\"b\"" << QStringList{"t:Intro", "j:More", "b:recipe:{\"a\":1,\n\"b\""}
            << 2;
        QTest::newRow("heading then text")
            << "Para.\n\n## Hea" << "ding\n\nText" << QStringList{"t:Para.", "j:## Heading", "j:Text"} << 1;
        QTest::newRow("list goes on after a blank line")
            << "Intro\n\n- a\n\n" << "- b" << QStringList{"t:Intro", "j:- a\n\n- b"} << 1;
        // Three spaces of indent continue the "1. " item, so row 0 itself grows and firstTouched
        // is 0.
        QTest::newRow("numbered item goes on indented by three")
            << "1. a\n\n" << "   more\n\nAfter" << QStringList{"t:1. a\n\n   more", "j:After"} << 0;
        QTest::newRow("list ends at a paragraph")
            << "- a\n- b\n\n" << "After" << QStringList{"t:- a\n- b", "j:After"} << 1;
        // CRLF line ends split paragraphs the same way as LF, and no carriage return is left in a
        // row's text.
        QTest::newRow("CRLF")
            << "One\r\n\r\nTw" << "o\r\n\r\nThree" << QStringList{"t:One", "j:Two", "j:Three"} << 1;
        // Text right after a card starts a row that is not joined; "C" is then joined to "B" as
        // row 3.
        QTest::newRow("text after a card")
            << "A\n\n```x\nc\n```\nB" << "\n\nC" << QStringList{"t:A", "b:x:c", "t:B", "j:C"} << 3;
    }
    void streamedPiece()
    {
        QFETCH(QString, before);
        QFETCH(QString, piece);
        QFETCH(int, firstTouched);
        MarkdownBlocks blocks;
        // The first text builds the rows before the spies attach, so only the update's signals are
        // counted.
        blocks.setText(before);
        auto *model = qobject_cast<QAbstractItemModel *>(blocks.model());
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged), inserted(model, &QAbstractItemModel::rowsInserted),
            removed(model, &QAbstractItemModel::rowsRemoved), moved(model, &QAbstractItemModel::rowsMoved),
            reset(model, &QAbstractItemModel::modelReset);
        blocks.setText(before + piece);

        QStringList got;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex at = model->index(r, 0);
            // Rows are encoded as in the _data table: "b:" plus info and text for blocks, else
            // "j:" or "t:" by JoinedRole.
            got << (at.data(MarkdownPieceModel::KindRole).toString() == "block"
                        ? "b:" + at.data(MarkdownPieceModel::InfoRole).toString() + ":" +
                              at.data(MarkdownPieceModel::TextRole).toString()
                        : (at.data(MarkdownPieceModel::JoinedRole).toBool() ? "j:" : "t:") +
                              at.data(MarkdownPieceModel::TextRole).toString());
        }
        QTEST(got, "rows");
        QCOMPARE(reset.size(), 0);
        QCOMPARE(moved.size(), 0);
        // dataChanged carries the top-left index first; rowsInserted and rowsRemoved carry their
        // first row at index 1, after the parent.
        for (const auto &args : changed) QVERIFY(args.at(0).toModelIndex().row() >= firstTouched);
        for (const auto &args : inserted) QVERIFY(args.at(1).toInt() >= firstTouched);
        for (const auto &args : removed) QVERIFY(args.at(1).toInt() >= firstTouched);
        // At least one change or insertion is required, so a model that ignored the piece would
        // fail.
        QVERIFY(changed.size() + inserted.size() > 0);
    }
};

QTEST_GUILESS_MAIN(ChatRecordsTest)
#include "test_chat_records.moc"
