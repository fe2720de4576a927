/*
 * Runs two accounts through the friends flow end to end against the local cloud and the backend:
 * taking usernames, sending a request, refused actions, acceptance, the timeline's friends view
 * with a reaction, and removal. init creates the second account with a profile and two meals (one
 * from the camera, one described), then signs back into the first. init also registers a
 * MealsController that restarts friends' meal streams on every friendsChanged. The single slot is
 * one sequence in which each step relies on the state the steps before it left, switching accounts
 * with signInAs.
 */
#include "FriendsFixture.h"

#include "controllers/MealsController.h"
#include "http/Http.h"
#include "screens/home/MainNavigationState.h"
#include "screens/settings/AddFriendSheetState.h"
#include "screens/settings/FriendsGroupState.h"
#include "screens/settings/UsernameSheetState.h"
#include "screens/timeline/TimelineScreenState.h"
#include "facility/Registry.h"
#include "controllers/SettingsController.h"
#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "services/CloudFunctions.h"
#include "services/ReactionService.h"

#include <QSignalSpy>

// Two accounts against the local cloud and the backend's friend services:
// names, a request, the friendship, the friends' meals with a reaction, and
// the removal; refused calls change nothing.
namespace {

// The timeline with the controllers the fixture registered.
void wireTimeline(TimelineScreenState &timeline)
{
    // The controllers come from the Registry: the ones the fixture registered, plus the
    // MealsController put there in init.
    timeline.setMeals(Registry::find<MealsController>());
    timeline.setUser(Registry::find<UserController>());
    timeline.setFriends(Registry::find<FriendsController>());
    timeline.setSettings(Registry::find<SettingsController>());
}
} // namespace

class FriendsEndToEnd : public QObject {
    Q_OBJECT
    FriendsFixture f;
    MealsController *meals = nullptr;
    QString sara, bob;

    void signInAs(const QString &email, const QString &uid)
    {
        f.signIn(email);
        // Sign-in is asynchronous, so this waits for both the new uid and its loaded profile.
        QTRY_VERIFY(f.user->uid() == uid && f.user->hasProfile());
    }
    // The sheet's check of `name`, answered.
    QString checkName(UsernameSheetState &sheet, const QString &name)
    {
        QSignalSpy answered(&sheet, &UsernameSheetState::checkFinished);
        sheet.checkUsername(name);
        sheet.runScheduledCheck();
        // Waits up to five seconds. "no answer" makes a failed comparison show why it failed.
        if (!answered.wait(5000)) return "no answer";
        return sheet.status();
    }
    QVariantMap friendsOf(const QString &uid) { return f.read("users/" + uid).value("friends").toMap(); }
    QString requestStatus(const QString &id) { return f.read("friendRequests/" + id).value("status").toString(); }
    static QVariantList cards(TimelineSectionsModel *model, int row)
    {
        return model->rows().at(row).cards;
    }

private slots:
    void init()
    {
        f.open({{"name", "Sara"}});
        // After open, the fixture's uid is the first account.
        sara = f.uid;
        meals = Registry::put(new MealsController);
        // Each change to the friends list restarts the friends' meal streams.
        connect(f.users.friends, &FriendsController::friendsChanged, meals, &MealsController::initializeFriendsMealsStreams);
        bob = f.signUp("bob@example.com");
        // signUp leaves the new account signed in, so its profile is awaited before it is
        // overwritten.
        QTRY_VERIFY(f.user->uid() == bob && f.user->hasProfile()); // whatever a new account gets is in
        f.writeProfile(bob, {{"name", "Bob"}, {"personalEmoji", "🧑\u200D🍳"}});
        // The meals are stamped one hour before the fixed clock, on the same day.
        const QVariant at = QVariant::fromValue(cloud::Timestamp::fromDateTime(Clock::now().addSecs(-3600)));
        for (const QString &id : {QString("bob-photo"), QString("bob-typed")})
            f.put("meals/" + id, {{"userId", bob}, {"date", "2026-03-01"}, {"timestamp", at}, {"name", "Kabsa " + id},
                                  {"calories", 600}, {"protein", 30.0}, {"carbs", 70.0}, {"fat", 20.0},
                                  {"quantity", 1.0}, {"mealType", "lunch"}, {"imageUrl", "meal_images/k.jpg"},
                                  {"source", id == "bob-photo" ? "camera" : "description"}, {"status", "completed"}});
        // Points the fixture back at the first account before signing into it.
        f.uid = sara;
        signInAs("sara@example.com", sara);
    }
    void cleanup()
    {
        meals = nullptr;
        f.close();
    }

    void twoAccountsBecomeFriendsReactAndPart()
    {
        // Sara takes a name; Bob finds it taken, in any case, and takes his own.
        {
            UsernameSheetState sheet(f.user);
            QCOMPARE(checkName(sheet, "sara"), QString("available"));
            QCoro::waitFor(sheet._save());
        }
        QCOMPARE(f.read("users/" + sara).value("username").toString(), QString("sara"));
        signInAs("bob@example.com", bob);
        {
            UsernameSheetState sheet(f.user);
            // The check ignores case: "SARA" is taken once "sara" is saved.
            QCOMPARE(checkName(sheet, "SARA"), QString("taken"));
            QCOMPARE(checkName(sheet, "bob"), QString("available"));
            QCoro::waitFor(sheet._save());
        }

        // Sara asks "@bob".
        signInAs("sara@example.com", sara);
        // Sending needs the own username, so this waits until the profile model shows the saved
        // name.
        QTRY_COMPARE(f.user->userModel()->usernameText(), QString("sara"));
        AddFriendSheetState add(f.user, f.users.friends);
        add.setText("@bob");
        QCoro::waitFor(add._send());
        QCOMPARE(toastMessage(), QString("Friend request sent successfully"));
        QTRY_COMPARE(f.users.friends->pendingOutgoingRequestsCount(), 1);
        // The request's document id is read from the outgoing list and used by the later steps.
        const QString requestId = f.users.friends->outgoingRequests().first().id;
        QCOMPARE(f.read("friendRequests/" + requestId).value("from_username").toString(), QString("sara"));

        // Refused: a second request, accepting one's own request, a forged user id.
        add.setText("bob");
        QCoro::waitFor(add._send());
        // A second pending request to the same user is refused with the 409 text.
        QCOMPARE(toastMessage(), QString("A pending friend request already exists"));
        {
            FriendsGroupState group(f.user, f.users.friends);
            // The sender tries to accept its own request. The id is marked as processing until the
            // refusal arrives.
            group.accept(requestId);
            QVERIFY(f.users.friends->isProcessingRequest(requestId));
            QTRY_VERIFY(!f.users.friends->isProcessingRequest(requestId));
            QCOMPARE(toastMessage(), QString("This request is not yours to answer"));
        }
        const QString saraToken = QCoro::waitFor(f.auth->getIdToken());
        // The first account's token with the second account's user_id is rejected with 403, and
        // the request and both friend maps stay unchanged.
        const http::Response forged = QCoro::waitFor(http::postJson(
            CloudFunctions::url("processFriendship"),
            CloudFunctions::textBody({{"user_id", bob}, {"token", saraToken}, {"request_id", requestId}, {"action", "accepted"}})));
        QCOMPARE(forged.status, 403);
        QCOMPARE(requestStatus(requestId), QString("pending"));
        QVERIFY(friendsOf(sara).isEmpty());
        QVERIFY(friendsOf(bob).isEmpty());

        // Bob sees it on his avatar and accepts: both maps change.
        signInAs("bob@example.com", bob);
        // The avatar's pending count follows the incoming requests of the signed-in account.
        ProfileAvatarState avatar(f.user, f.users.friends);
        QTRY_COMPARE(avatar.pendingCount(), 1);
        {
            FriendsGroupState group(f.user, f.users.friends);
            QCOMPARE(group.incoming()->rows().first().value("username").toString(), QString("sara"));
            group.accept(requestId);
            QTRY_COMPARE(requestStatus(requestId), QString("accepted"));
        }
        QTRY_COMPARE(toastMessage(), QString("sara has been added as a friend"));
        // Acceptance writes the friendship into both users' friend maps, each keyed by the other's
        // uid.
        QCOMPARE(friendsOf(sara), QVariantMap({{bob, true}}));
        QCOMPARE(friendsOf(bob), QVariantMap({{sara, true}}));
        QTRY_COMPARE(avatar.pendingCount(), 0);

        // Sara's Friends view lists Bob's photo meals, and she reacts.
        signInAs("sara@example.com", sara);
        {
            TimelineScreenState timeline;
            wireTimeline(timeline);
            timeline.start();
            // The friends view is in "list" mode while friends exist and switches to "invite"
            // after removal.
            QTRY_COMPARE(timeline.friendsMode(), QString("list"));
            QCOMPARE(timeline.friendSections()->count(), 1);
            QTRY_COMPARE(cards(timeline.friendSections(), 0).first().toMap().value("friendName").toString(), QString("Bob"));
            const QVariantList shown = cards(timeline.friendSections(), 0);
            // Of the friend's two meals, only the camera one is listed.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().toMap().value("id").toString(), QString("bob-photo"));
            // The card's avatar is the friend's personalEmoji.
            QCOMPARE(shown.first().toMap().value("avatar").toString(), QString("🧑\u200D🍳"));
            QCoro::waitFor(timeline._react("bob-photo", bob, "😋"));
            QCOMPARE(toastMessage(), QString("Your reaction 😋 has been recorded"));
            QTRY_COMPARE(cards(timeline.friendSections(), 0).first().toMap().value("reactions").toList().size(), 1);
        }
        // An emoji off the picker is refused.
        QVERIFY(!QCoro::waitFor(ReactionService::addReaction("🍕", "bob-photo", bob)));

        // Bob's own card counts it.
        signInAs("bob@example.com", bob);
        {
            TimelineScreenState timeline;
            wireTimeline(timeline);
            timeline.start();
            QTRY_COMPARE(timeline.mySections()->count(), 1);
            const QVariantList reactions = cards(timeline.mySections(), 0).first().toMap().value("reactions").toList();
            QCOMPARE(reactions.size(), 1);
            QCOMPARE(reactions.first().toMap().value("emoji").toString(), QString("😋"));
            // The owner's card groups reactions by emoji with a count.
            QCOMPARE(reactions.first().toMap().value("count").toInt(), 1);
        }

        // Sara removes Bob: both entries go and his meals leave her view.
        signInAs("sara@example.com", sara);
        TimelineScreenState timeline;
        wireTimeline(timeline);
        timeline.start();
        QTRY_COMPARE(timeline.friendsMode(), QString("list"));
        FriendsGroupState group(f.user, f.users.friends);
        // Once the removal resolves true, both friend maps are already empty.
        QVERIFY(QCoro::waitFor(group.removeFriend(bob)));
        QVERIFY(friendsOf(sara).isEmpty());
        QVERIFY(friendsOf(bob).isEmpty());
        QTRY_COMPARE(timeline.friendsMode(), QString("invite"));
        QCOMPARE(timeline.friendSections()->count(), 0);
        // A second removal is refused.
        QVERIFY(!QCoro::waitFor(group.removeFriend(bob)));
    }
};

QTEST_MAIN(FriendsEndToEnd)
#include "test_friends_e2e.moc"
