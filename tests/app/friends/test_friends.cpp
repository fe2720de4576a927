/*
 * Drives the friends controller, the add-friend sheet, the friends group state and the username
 * sheet against the in-process backend, whose reply for each path is set with the fixture's
 * script. Before each slot, init opens a fresh fixture whose profile has username "sara" and an
 * emoji; after it, cleanup closes the fixture. Most slots judge the outcome by the shown toast,
 * the backend's hit count for a path, the navigator's sheets or the values the state objects
 * expose. Static helpers such as validate, filterInput and sendBody are tested directly from data
 * rows.
 */
#include "FriendsFixture.h"

#include "facility/Navigator.h"
#include "screens/settings/AddFriendSheetState.h"
#include "screens/settings/FriendsGroupState.h"
#include "screens/settings/UsernameSheetState.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// Friend requests, the username sheet and friend removal against scripted
// answers of the local backend's friend services.
class FriendsTest : public QObject {
    Q_OBJECT
    FriendsFixture f;

    // A request document as the backend writes it.
    void putRequest(const QString &id, const QString &from, const QString &to)
    {
        // The timestamp comes from the fixture's fixed clock, so created_at and updated_at are the
        // same.
        const QVariant now = QVariant::fromValue(cloud::Timestamp::fromMillis(Clock::nowMs()));
        // to_user_id is the signed-in uid, which makes the request incoming for this user.
        // from_user_id is built from the sender's name.
        f.put("friendRequests/" + id, {{"from_username", from}, {"to_username", to}, {"from_user_id", "u-" + from},
                                       {"to_user_id", f.uid}, {"status", "pending"}, {"created_at", now},
                                       {"updated_at", now}});
    }

private slots:
    // The profile's "sara" is the own name that the validators and the username sheet compare
    // against.
    void init() { f.open({{"username", "sara"}, {"personalEmoji", "😎"}}); }
    void cleanup() { f.close(); }

    void sendingAFriendRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("200") << 200 << QByteArray("{\"status\":\"success\"}") << true << "Friend request sent successfully";
        QTest::newRow("404") << 404 << QByteArray("{\"message\":\"nobody\"}") << false << "User not found";
        QTest::newRow("403") << 403 << QByteArray("{}") << false << "Cannot send a friend request at this time";
        // A 409 shows its fixed text even when the body carries a different message.
        QTest::newRow("409 says otherwise") << 409 << QByteArray("{\"message\":\"all fine\"}") << false
                                            << "A pending friend request already exists";
        // For a 500, the body's message is shown when present; otherwise a generic text is shown.
        QTest::newRow("500 with message") << 500 << QByteArray("{\"message\":\"Server busy\"}") << false << "Server busy";
        QTest::newRow("500 without message") << 500 << QByteArray("{}") << false
                                             << "An error occurred while sending the request";
        // A 200 whose body is not JSON still counts as a failure.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << false << "The answer is not JSON";
    }
    void sendingAFriendRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        f.script("/friendRequest", status, body);
        // The sheet id is passed to the send, so the controller can close that sheet on success.
        const int sheet = Navigator::instance()->showSheet("qrc:/Nalvo/screens/settings/AddFriendSheet.qml");
        const bool failed = fails(f.users.friends->sendFriendRequest("@bob", sheet));
        QCOMPARE(failed, !sent);
        // Exactly one request goes out for each send, whatever the answer.
        QCOMPARE(f.hits("/friendRequest"), 1);
        QCOMPARE(toastTitle(), sent ? QString("Done") : QString("Error"));
        QCOMPARE(toastMessage(), message);
        // Only a success closes the sheet that asked.
        QCOMPARE(Navigator::instance()->contains(sheet), !sent);
    }

    void theNameIsSentWithoutAtSigns()
    {
        // Every "@" is removed from the target name, so "@b@ob" is sent as "bob". The body is
        // compared byte for byte, field order included.
        QCOMPARE(FriendRequestClient::sendBody("u1", "t", "sara", "@b@ob"),
                 QByteArray(R"({"user_id":"u1","token":"t","from_username":"sara","to_username":"bob"})"));
    }

    void withoutOwnUsernameNothingIsSent()
    {
        // The username is set to null in the document, and the profile model follows once the
        // change arrives.
        QCoro::waitFor(f.db->doc("users/" + f.uid).update({{"username", QVariant::fromValue(nullptr)}}));
        QTRY_VERIFY(f.user->userModel()->usernameText().isEmpty());
        QVERIFY(fails(f.users.friends->sendFriendRequest("bob")));
        QCOMPARE(toastMessage(), QString("Username not set"));
        // The send stops before any request because the own username is empty.
        QCOMPARE(f.hits("/friendRequest"), 0);
    }

    // The user closed the sheet before the answer came: the page now on top stays.
    void aClosedSheetIsNotReplacedByAnotherRoute()
    {
        f.script("/friendRequest", 200, "{}");
        Navigator *nav = Navigator::instance();
        const int sheet = nav->showSheet("qrc:/Nalvo/screens/settings/AddFriendSheet.qml");
        auto sending = f.users.friends->sendFriendRequest("bob", sheet);
        // The sheet closes while the request is still pending, and then another route is pushed on
        // top.
        nav->close(sheet);
        const int settings = nav->push("qrc:/Nalvo/screens/settings/SettingsScreen.qml");
        QCoro::waitFor(sending);
        // On success, only the sheet id that was given may be closed. The settings page pushed
        // later stays.
        QVERIFY(nav->contains(settings));
        QCOMPARE(toastMessage(), QString("Friend request sent successfully"));
    }

    void answeringARequest_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The accepted message uses the request's fromUsername.
        QTest::newRow("accepted") << "accepted" << 200 << QByteArray("{}") << "Done" << "bob has been added as a friend";
        QTest::newRow("rejected") << "rejected" << 200 << QByteArray("{}") << "Done" << "Friend request rejected";
        QTest::newRow("revoke") << "revoke" << 200 << QByteArray("{}") << "Done" << "Friend request cancelled";
        // An unknown action shows the body's message, or "Request updated successfully" when there
        // is none.
        QTest::newRow("other, message") << "hold" << 200 << QByteArray("{\"message\":\"Held\"}") << "Done" << "Held";
        QTest::newRow("other") << "hold" << 200 << QByteArray("{}") << "Done" << "Request updated successfully";
        QTest::newRow("refused, message") << "accepted" << 403 << QByteArray("{\"message\":\"Not yours\"}") << "Error" << "Not yours";
        QTest::newRow("refused") << "rejected" << 500 << QByteArray("{}") << "Error"
                                 << "An error occurred while processing the request";
    }
    void answeringARequest()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        f.script("/processFriendship", status, body);
        // The processing set changes twice per request: once when the id is added, once when it is
        // removed.
        QSignalSpy processing(f.users.friends, &FriendsController::processingRequestIdsChanged);
        FriendRequest request;
        request.id = "r1";
        request.fromUsername = "bob";
        request.toUsername = "sara";
        auto handling = f.users.friends->handleFriendRequest(request, action);
        // The id is marked as processing before any answer arrives.
        QVERIFY(f.users.friends->isProcessingRequest("r1"));
        const bool failed = fails(std::move(handling));
        QCOMPARE(failed, title == "Error");
        QVERIFY(!f.users.friends->isProcessingRequest("r1"));
        QCOMPARE(processing.count(), 2);
        QCOMPARE(toastTitle(), title);
        QCOMPARE(toastMessage(), message);
    }

    // The incoming list is a model whose rows stay in place as requests come and go.
    void requestsAreListedWithTheirCount()
    {
        FriendsGroupState group(f.user, f.users.friends);
        // The tester checks the model's invariants on every change signal for the rest of the
        // slot.
        QAbstractItemModelTester tester(group.incoming(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The subtitle key follows the count: zero gives no_incoming_requests, one gives
        // one_friend_request, and five gives friend_requests_count.
        QCOMPARE(group.manageSubtitleKey(), QString("settings.no_incoming_requests"));
        putRequest("r1", "bob", "sara");
        QTRY_COMPARE(group.incomingCount(), 1);
        QCOMPARE(group.manageSubtitleKey(), QString("settings.one_friend_request"));
        QCOMPARE(group.incoming()->count(), 1);
        QCOMPARE(group.incoming()->rows().first().value("username").toString(), QString("bob"));
        // The row key is the request document's id, which indexOfKey finds later.
        QCOMPARE(group.incoming()->rows().first().value("key").toString(), QString("r1"));

        QSignalSpy removed(group.incoming(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(group.incoming(), &QAbstractItemModel::modelReset);
        // Adds r2 to r5 from four other senders, for five incoming requests in all.
        for (int i = 2; i <= 5; ++i) putRequest(QString("r%1").arg(i), QString("friend%1").arg(i), "sara");
        QTRY_COMPARE(group.incomingCount(), 5);
        QCOMPARE(group.incoming()->count(), 5);
        QCOMPARE(group.manageSubtitleKey(), QString("settings.friend_requests_count"));
        // New requests are inserted as rows. No remove-and-reinsert and no model reset happens.
        QCOMPARE(removed.count(), 0); // bob's row was never taken out to be put back
        QCOMPARE(reset.count(), 0);
        QVERIFY(group.incoming()->indexOfKey("r1") >= 0);

        // Deleting one document removes exactly one row and leaves the others in place.
        QCoro::waitFor(f.db->doc("friendRequests/r3").remove());
        QTRY_COMPARE(group.incoming()->count(), 4);
        QCOMPARE(group.incoming()->indexOfKey("r3"), -1);
        QCOMPARE(removed.count(), 1);
    }

    void friendsListShowsWhatIsKnown()
    {
        UserModel profile;
        // Only entries whose value is true count as friends, so "b" produces no row.
        profile.friends = {{"a", true}, {"b", false}, {"c", true}};
        UserModel a;
        a.name = "Ali";
        a.username = "ali";
        // Only "a" has a loaded profile; "c" has none.
        const QVariantList rows = FriendsGroupState::friendRows(&profile, {{"a", a}});
        QCOMPARE(rows.size(), 2); // b is not a friend
        // For a profile with a name and a username but no emoji, the avatar is "A".
        QCOMPARE(rows[0].toMap().value("avatar").toString(), QString("A"));
        QCOMPARE(rows[0].toMap().value("username").toString(), QString("ali"));
        // c's profile does not exist: "?" and no name or handle.
        QCOMPARE(rows[1].toMap().value("avatar").toString(), QString("?"));
        // loaded false marks a friend whose profile was not found.
        QCOMPARE(rows[1].toMap().value("loaded").toBool(), false);
        QCOMPARE(rows[1].toMap().value("username").toString(), QString());
    }

    void addFriendValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // Empty input, or input that is empty once spaces and "@" are stripped, asks for a
        // username.
        QTest::newRow("empty") << "" << "settings.enter_username";
        QTest::newRow("only at signs") << " @ " << "settings.enter_username";
        QTest::newRow("own name") << "sara" << "settings.cannot_add_self";
        QTest::newRow("own name with @") << "@sara" << "settings.cannot_add_self";
        QTest::newRow("own name, spaces") << "  sara " << "settings.cannot_add_self";
        // Surrounding spaces, a leading "@" and letter case are all ignored when comparing with
        // the own name.
        QTest::newRow("own name, other case") << "Sara" << "settings.cannot_add_self";
        // An empty string means the input is valid.
        QTest::newRow("someone else") << "@bob" << "";
    }
    void addFriendValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QCOMPARE(AddFriendSheetState::validate(typed, "sara"), error);
    }

    void ownNameSendsNothing()
    {
        AddFriendSheetState sheet(f.user, f.users.friends);
        sheet.setText("@sara");
        // _send validates first and puts the error in fieldError instead of sending.
        QCoro::waitFor(sheet._send());
        QCOMPARE(sheet.fieldError(), QString("settings.cannot_add_self"));
        QCOMPARE(f.hits("/friendRequest"), 0);
    }

    void removalIsJudgedByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("removed");
        // Removal is judged by the body's "status" field, not by the HTTP code: a 500 whose body
        // says "success" counts as removed.
        QTest::newRow("500 but success") << 500 << QByteArray("{\"status\":\"success\"}") << true;
        QTest::newRow("200 but error") << 200 << QByteArray("{\"status\":\"error\",\"message\":\"no\"}") << false;
        // A body that is not JSON counts as not removed.
        QTest::newRow("not JSON") << 200 << QByteArray("removed") << false;
    }
    void removalIsJudgedByStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, removed);
        f.script("/removeFriend", status, body);
        FriendsGroupState group(f.user, f.users.friends);
        QCOMPARE(QCoro::waitFor(group.removeFriend("bob-id")), removed);
        QCOMPARE(toastMessage(), removed ? QString("Friend removed successfully")
                                         : QString("An error occurred while removing friend"));
    }

    // --- the username sheet

    void theSheetStartsFromTheProfile()
    {
        UsernameSheetState sheet(f.user);
        // With a username already in the profile, the sheet opens in editing mode, holding that
        // name and emoji.
        QVERIFY(sheet.editing());
        QCOMPARE(sheet.username(), QString("sara"));
        QCOMPARE(sheet.selectedEmoji(), QString("😎"));
    }

    void usernameChecks()
    {
        UsernameSheetState sheet(f.user);
        QSignalSpy answered(&sheet, &UsernameSheetState::checkFinished);
        // The own name is available without a request.
        sheet.checkUsername("sara");
        QCOMPARE(sheet.status(), QString("available"));
        QVERIFY(!sheet.checkScheduled());
        // Two characters: nothing shown, nothing sent.
        sheet.checkUsername("bo");
        QCOMPARE(sheet.status(), QString());
        QVERIFY(!sheet.checking());
        QVERIFY(!sheet.checkScheduled());
        // A third: the spinner at once, one request 500 ms after the last key.
        sheet.checkUsername("bob");
        // The spinner shows at once, and saving stays blocked until the answer comes.
        QVERIFY(sheet.checking());
        QVERIFY(!sheet.canSave());
        sheet.checkUsername("bobo");
        QVERIFY(sheet.checkScheduled());
        // Typing again reschedules the single check. runScheduledCheck fires it now instead of
        // waiting 500 ms.
        QCOMPARE(sheet.checkDelayMs(), 500);
        // Set before the run. Only the last text, "bobo", is sent, hence one hit.
        f.script("/checkUsername", 200, "{\"available\":\"yes\"}");
        sheet.runScheduledCheck();
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(f.hits("/checkUsername"), 1);
        // "yes" is not true: taken.
        QCOMPARE(sheet.status(), QString("taken"));
        QVERIFY(!sheet.checking());
        QVERIFY(!sheet.canSave());
        // A failure shows the error state.
        sheet.checkUsername("bobby");
        // The script is set after typing but before the run, because the request goes out only on
        // the run.
        f.script("/checkUsername", 500, "{}");
        sheet.runScheduledCheck();
        QTRY_COMPARE(answered.count(), 2);
        QCOMPARE(sheet.status(), QString("error"));
    }

    void aLateAnswerForAnotherTextIsIgnored()
    {
        UsernameSheetState sheet(f.user);
        QSignalSpy answered(&sheet, &UsernameSheetState::checkFinished);
        f.script("/checkUsername", 200, "{\"available\":true}");
        // The check for "bobx" is sent, and then the text changes to "bo" before the answer.
        sheet.checkUsername("bobx");
        sheet.runScheduledCheck();
        sheet.checkUsername("bo");
        QTRY_COMPARE(answered.count(), 1);
        // The answer for "bobx" still emits checkFinished but changes nothing, because the text is
        // now "bo".
        QCOMPARE(sheet.status(), QString());
        QVERIFY(!sheet.checking());
        sheet.checkUsername("bobxy");
        // No check was run for "bobxy", so no second answer arrives.
        QTRY_COMPARE(answered.count(), 1);
        QVERIFY(sheet.checking()); // its own check is still to come
        QVERIFY(!sheet.canSave());
    }

    void validationOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        // The checks run in order: required, Latin only, at least three, at most thirty
        // characters, then the check status. An empty text gives "required" even with status
        // "taken".
        QTest::newRow("empty") << "" << "taken" << "common.required";
        // The one Arabic letter is also too short, but the Latin-only check comes first.
        QTest::newRow("not Latin before short") << "ب" << "" << "settings.username_only_english";
        QTest::newRow("short") << "ab" << "taken" << "settings.username_min_length";
        // Thirty-one characters fails the maximum length; the thirty-character row passes.
        QTest::newRow("31 characters") << QString(31, 'a') << "" << "settings.username_max_length";
        QTest::newRow("taken") << "abc" << "taken" << "settings.username_taken";
        QTest::newRow("error") << "abc" << "error" << "settings.username_check_error";
        QTest::newRow("30 characters") << QString(30, 'a') << "available" << "";
    }
    void validationOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QString, error);
        QCOMPARE(UsernameSheetState::validate(text, status), error);
    }

    void savingWritesBothFieldsOnce()
    {
        UsernameSheetState sheet(f.user);
        QSignalSpy closed(&sheet, &UsernameSheetState::closeRequested);
        // Unchanged: closes, writes nothing.
        QCoro::waitFor(sheet._save());
        QCOMPARE(closed.count(), 1);
        QVERIFY(toastMessage().isEmpty());
        // Only the emoji, with the own name: no check request.
        sheet.checkUsername("sara");
        // Index 20 of the choice list.
        sheet.selectEmoji(UsernameSheetState::emojiChoices().at(20)); // 👨‍🍳
        QCoro::waitFor(sheet._save());
        QCOMPARE(closed.count(), 2);
        // Keeping the own name sends no check request.
        QCOMPARE(f.hits("/checkUsername"), 0);
        // The stored emoji is the joined sequence, with its U+200D joiner.
        QCOMPARE(f.read("users/" + f.uid).value("personalEmoji").toString(), QString("👨\u200D🍳"));
        QCOMPARE(toastMessage(), QString("Account information updated successfully"));
    }

    void emojiChoicesAreExact()
    {
        const QStringList &emojis = UsernameSheetState::emojiChoices();
        // All 103 choices are distinct, which the set size confirms.
        QCOMPARE(emojis.size(), 103);
        QCOMPARE(QSet<QString>(emojis.cbegin(), emojis.cend()).size(), 103);
        QCOMPARE(emojis.first(), QString("👤"));
        QCOMPARE(emojis.at(16), QString("🧑\u200D💻"));
        QCOMPARE(emojis.at(25), QString("🧑\u200D\u2695\uFE0F"));
        QCOMPARE(emojis.at(60), QString("🦸\u200D\u2640\uFE0F"));
        QCOMPARE(emojis.last(), QString("🕴"));
    }

    void inputKeepsLatinLettersAndDigits()
    {
        // Only ASCII letters and digits are kept. The space, the underscore, the Arabic-Indic
        // digit and the Arabic letter are dropped, so "ab c_d١2ع3" becomes "abcd23".
        QCOMPARE(UsernameSheetState::filterInput("ab c_d١2ع3"), QString("abcd23"));
    }
};

QTEST_MAIN(FriendsTest)
#include "test_friends.moc"
