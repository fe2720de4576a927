/*
 * Walks the friends feature by touch, once in English and once in Arabic, with one RoadKit shared
 * by every helper and step. The helpers chain kit calls with && so each returns false at the first
 * action that fails, and each test step is wrapped in ROAD_VERIFY. The order is fixed by one phone
 * holding one session at a time: Sara needs a username before she asks, Bob can only sign in after
 * she signs out, and Sara sees the reaction only after Bob has made it. The helpers holdsText and
 * photoShown search an item's whole subtree depth-first, and cleanup stops the kit after each data
 * row.
 */
#include "support/RoadKit.h"

#include <QQuickItem>
#include <QtTest>

// Two people on one cloud become friends by touch: Sara picks a username and
// asks Bob; Bob signs in on the same phone, accepts, sees Sara's meal photo
// on the timeline and reacts to it; Sara sees who reacted and ends the
// friendship.
class FriendsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;


    // The guide greets each account once on this phone.
    bool dismissWelcome()
    {
        // Called after the first sign-in of each account but not after Sara's second one, because
        // she was already greeted at the start.
        return kit.waveAwayWelcome();
    }

    bool openSettings()
    {
        // Settings counts as open only once friendsGroup can be reached, so the next row tap does
        // not race the page's opening.
        return kit.tap(QStringLiteral("profileAvatar")) && reach(QStringLiteral("friendsGroup"));
    }

    // An item of a page that may lie below the fold.
    QQuickItem *reach(const QString &name)
    {
        QQuickItem *found = nullptr;
        // The assignment inside the condition keeps the last lookup; if waitUntil gives up, found
        // is still nullptr, and tapRow then hands nullptr to kit.tap.
        kit.waitUntil([&] { return (found = kit.findAnywhere(name)) != nullptr; });
        return found;
    }
    bool tapRow(const QString &name) { return kit.tap(reach(name)); }

    // Back is complete only when the route count falls to zero, that is, when every pushed page
    // has been popped.
    bool back() { return kit.tap(QStringLiteral("backButton")) && kit.waitUntil([this] { return kit.routes() == 0; }); }

    // A toast lies over the top of the page until it is tapped away.
    bool seeToast(const QString &message)
    {
        // Tapping the toast's own text proves that it appeared, and waiting for it to go keeps it
        // from covering controls at the top of the page in the next step.
        return kit.tap(message) && kit.waitGone(message);
    }

    bool typeInto(const QString &field, const QString &text)
    {
        // The field gets focus from the tap; if the tap fails, nothing is typed.
        if (!kit.tap(field)) return false;
        kit.type(text);
        return true;
    }

    bool signIn(const QString &email)
    {
        // Both accounts share the same password, and sign-in counts as done only once the
        // navigation strip appears.
        return kit.tap(RoadKit::tr("auth.login")) && typeInto(QStringLiteral("emailField"), email)
               && typeInto(QStringLiteral("passwordField"), QStringLiteral("secret12"))
               && kit.tap(QStringLiteral("submitButton")) && kit.waitFor(QStringLiteral("navStrip"));
    }

    bool signOut()
    {
        // Logout asks for confirmation; it is finished when the login button, in the current
        // language, is shown again.
        return openSettings() && tapRow(RoadKit::tr("settings.logout")) && kit.tap(QStringLiteral("confirmYes"))
               && kit.waitFor(RoadKit::tr("auth.login"));
    }

    static bool holdsText(QQuickItem *item, const QString &part)
    {
        // A substring match, so "1" also matches "12" or any other text that contains a 1.
        if (item->property("text").toString().contains(part)) return true;
        for (QQuickItem *child : item->childItems())
            if (holdsText(child, part)) return true;
        return false;
    }

    static bool photoShown(QQuickItem *item)
    {
        // An item without a loadState property yields an empty string here and falls through to
        // its children.
        if (item->property("loadState").toString() == QLatin1String("ready")) return true;
        for (QQuickItem *child : item->childItems())
            if (photoShown(child)) return true;
        return false;
    }

private slots:
    void cleanup() { kit.stop(); }

    void twoAccountsBecomeFriendsReactAndPart_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic, right to left") << "ar";
    }
    void twoAccountsBecomeFriendsReactAndPart()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("friends-two.json")), lang));
        ROAD_VERIFY(kit, dismissWelcome());

        // Sara has no username yet: she picks one, then asks Bob.
        ROAD_VERIFY(kit, openSettings());
        ROAD_VERIFY(kit, tapRow(QStringLiteral("usernameRow")));
        ROAD_VERIFY(kit, typeInto(QStringLiteral("usernameField"), QStringLiteral("sara")));
        // Save is tapped only after the availability message confirms "sara" is free.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.username_available")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("saveButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("usernameSheet")));
        ROAD_VERIFY(kit, reach(QStringLiteral("@sara")));

        ROAD_VERIFY(kit, tapRow(QStringLiteral("addFriendRow")));
        ROAD_VERIFY(kit, typeInto(QStringLiteral("friendNameField"), QStringLiteral("@bob")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("sendRequestButton")));
        ROAD_VERIFY(kit, seeToast(RoadKit::tr("user.friendRequestSent")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("addFriendSheet")));
        ROAD_VERIFY(kit, back());

        // Bob, on the same phone, finds the request behind his avatar's badge.
        ROAD_VERIFY(kit, signOut());
        ROAD_VERIFY(kit, signIn(QStringLiteral("bob@example.com")));
        ROAD_VERIFY(kit, dismissWelcome());
        QQuickItem *badge = kit.waitFor(QStringLiteral("badge"));
        ROAD_VERIFY(kit, badge && holdsText(badge, QStringLiteral("1")));
        ROAD_VERIFY(kit, openSettings());
        ROAD_VERIFY(kit, tapRow(QStringLiteral("friendshipsRow")));
        // The request shows who asked: her name and her own emoji.
        QQuickItem *request = kit.waitFor(QStringLiteral("@sara"));
        while (request && !request->objectName().startsWith(QLatin1String("request-"))) request = request->parentItem();
        // Rejecting the 👤 placeholder shows that the request carries Sara's chosen emoji and not a
        // default one.
        ROAD_VERIFY(kit, request && holdsText(request, QStringLiteral("🌸")) && !holdsText(request, QStringLiteral("👤")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("accept")));
        ROAD_VERIFY(kit, seeToast(RoadKit::tr("user.friendAdded").replace(QStringLiteral("@username"), QStringLiteral("sara"))));
        // After accepting, the incoming list is empty, and tab2 lists Sara as a friend.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.no_incoming_friend_requests")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("tab2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Sara")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("sheetClose")));
        ROAD_VERIFY(kit, back());

        // Sara's meal photo on Bob's timeline, and his reaction to it.
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.tap(RoadKit::tr("timeline.friends")));
        QQuickItem *card = kit.waitFor(QStringLiteral("friendCard-sara-lunch"));
        ROAD_VERIFY(kit, card);
        ROAD_VERIFY(kit, holdsText(card, QStringLiteral("Baked salmon with vegetables")) && holdsText(card, QStringLiteral("@sara")));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return photoShown(card); }));
        // No reactions strip exists before Bob reacts, so the strip found afterwards comes from
        // his tap.
        ROAD_VERIFY(kit, kit.find(QStringLiteral("friendReactions")) == nullptr);
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("reactPill")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("emoji-😋")));
        ROAD_VERIFY(kit, seeToast(RoadKit::tr("timeline.reactionRecorded").replace(QStringLiteral("@emoji"), QStringLiteral("😋"))));
        QQuickItem *reactions = kit.waitFor(QStringLiteral("friendReactions"));
        ROAD_VERIFY(kit, reactions && holdsText(reactions, QStringLiteral("😋")));

        // Sara, back on the phone, sees who reacted to her meal and ends the friendship.
        ROAD_VERIFY(kit, signOut());
        ROAD_VERIFY(kit, signIn(QStringLiteral("sara@example.com")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("navItem1")));
        // Her card opens the meal; its reactions pill, inside it, opens who reacted.
        QQuickItem *own = kit.waitFor(QStringLiteral("mealCard-sara-lunch"));
        // Opening and closing the meal checks that the card itself leads to the details, apart
        // from the pill inside it.
        ROAD_VERIFY(kit, own && kit.tap(own));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("mealDetailsScreen")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("detailsBack")) && kit.waitUntil([this] { return kit.routes() == 0; }));
        QQuickItem *pill = kit.waitFor(QStringLiteral("reactionsPill"));
        ROAD_VERIFY(kit, pill && holdsText(pill, QStringLiteral("😋")) && holdsText(pill, QStringLiteral("1")));
        ROAD_VERIFY(kit, kit.tap(pill));
        QQuickItem *details = kit.waitFor(QStringLiteral("reactionDetails"));
        ROAD_VERIFY(kit, details && holdsText(details, QStringLiteral("Bob")) && holdsText(details, QStringLiteral("😋")));
        QQuickItem *barrier = kit.waitFor(QStringLiteral("barrier"));
        // The barrier is tapped at its horizontal middle, 80 px from its top, and not at its
        // centre; the next step waits for the details to close.
        ROAD_VERIFY(kit, barrier && kit.tap(barrier, QPointF(barrier->width() / 2, 80)));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("reactionDetails")));

        ROAD_VERIFY(kit, openSettings());
        ROAD_VERIFY(kit, tapRow(QStringLiteral("friendshipsRow")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("tab1")));
        // Sara's request to Bob no longer counts as outgoing once he has accepted it.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.no_outgoing_friend_requests")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("tab2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Bob")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("removeFriend")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("confirmYes")));
        ROAD_VERIFY(kit, seeToast(RoadKit::tr("settings.friend_removed_success")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.no_friends")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("sheetClose")));
        ROAD_VERIFY(kit, back());
        ROAD_VERIFY(kit, kit.tap(RoadKit::tr("timeline.friends")));
        // With no friends left, the friends timeline offers the invite button instead of cards.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("inviteButton")));
    }
};

QTEST_MAIN(FriendsRoad)
#include "test_road_friends.moc"
