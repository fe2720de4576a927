import QtQuick
import QtQuick.Layouts
import Nalvo

// The timeline tab: own photo meals by day and friends' photo meals with
// reactions; the logic is TimelineScreenState's.
Rectangle {
    id: page
    objectName: "timelineScreen"
    color: page.Theme.background
    // Screenshots: "friends" shows the Friends view; "picker" and "details"
    // open those sheets for the first card that has one.
    property string previewOpen: ""

    // Tries until the cards it needs are built (the data arrives after start).
    Timer {
        id: previewTimer
        interval: 200
        repeat: true
        running: page.previewOpen !== ""
        property int tries: 0
        onTriggered: if (page.openPreview() || ++tries > 25) stop()
    }
    function openPreview() {
        if (previewOpen === "friends" || previewOpen === "picker") timeline.selectedView = 1
        if (previewOpen === "friends") return true
        if (previewOpen === "picker") {
            const card = friendsList.firstCard()
            if (card) timeline.showReactionPicker(card.id, card.userId)
            return card !== null
        }
        if (previewOpen === "details") {
            const own = myList.firstReactedCard()
            if (own) timeline.showReactionDetails(own.id)
            return own !== null
        }
        return true
    }

    ColumnLayout {
        id: header
        x: 20
        y: 16
        width: page.width - 40
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppText {
                Layout.fillWidth: true
                kind: Kit.ScreenTitle
                text: Tr.t("timeline.myMoments")
                elide: Text.ElideRight
            }
            ProfileAvatarButton {}
        }
        AppText {
            Layout.fillWidth: true
            kind: Kit.Caption
            text: Tr.t("timeline.subtitle")
            wrapMode: Text.Wrap
        }
        Item { Layout.preferredHeight: 8 }
        NalvoSegmentedControl {
            objectName: "timelineViews"
            Layout.fillWidth: true
            options: [{ value: 0, label: Tr.t("timeline.myMeals"), emoji: "🍽️" },
                      { value: 1, label: Tr.t("timeline.friends"), emoji: "👥" }]
            selected: timeline.selectedView
            changeAction: function (value) { timeline.selectedView = value }
        }
    }

    Item {
        id: views
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width

        // My Meals.
        Item {
            anchors.fill: parent
            visible: timeline.selectedView === 0
            TimelineEmptyState {
                anchors.fill: parent
                visible: timeline.mySections.count === 0
                emoji: "📷"
                title: Tr.t("timeline.noMealPhotos")
                text: Tr.t("timeline.startLoggingMeals")
            }
            TimelineList {
                id: myList
                objectName: "myMealsList"
                anchors.fill: parent
                visible: timeline.mySections.count > 0
                model: timeline.mySections
                friendCards: false
                openAction: function (id) { timeline.openMeal(id) }
                detailsAction: function (id) { timeline.showReactionDetails(id) }
            }
        }

        // Friends.
        Item {
            anchors.fill: parent
            visible: timeline.selectedView === 1
            TimelineInvite {
                anchors.fill: parent
                visible: timeline.friendsMode === "invite"
                inviteAction: function () { timeline.shareInvite() }
            }
            TimelineEmptyState {
                anchors.fill: parent
                visible: timeline.friendsMode === "empty"
                emoji: "🍽️"
                title: Tr.t("timeline.noFriendMeals")
                text: Tr.t("timeline.friendMealsWillAppear")
            }
            TimelineList {
                id: friendsList
                objectName: "friendsMealsList"
                anchors.fill: parent
                visible: timeline.friendsMode === "list"
                model: timeline.friendSections
                friendCards: true
                reactAction: function (id, owner) { timeline.showReactionPicker(id, owner) }
            }
        }
    }

    // Declared last, so it is complete (its sections made) before the lists
    // are: a list then makes its first rows while the page is still being
    // built a little between frames, instead of all in the first frame.
    TimelineScreenState {
        id: timeline
        myFirstRowMade: myList.firstRowMade
        meals: MealsController
        user: UserController
        friends: FriendsController
        settings: SettingsController
        Component.onCompleted: start()
    }
}
