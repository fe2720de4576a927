import QtQuick
import Nalvo

// A page: the glass app bar with the title (its back button pops the page),
// the body below it, and an optional bottom view (usually a PrimaryButton).
// A scrollable body leaves 120 below its content for floating buttons.
//
//   NalvoPageScaffold {
//       title: Tr.t("settings.title")
//       bottomView: PrimaryButton { label: Tr.t("common.save"); pressAction: ... }
//       Column { width: parent.width; ... }      // the body
//   }
Rectangle {
    id: page
    property string title
    default property alias body: bodyHolder.data
    property bool scrollable: true
    property real sideSpacing: 16
    property Item bottomView: null
    property Item floatingActionButton: null
    // Where the floating button sits: Qt.AlignBottom | Qt.AlignRight (the end edge) unless given.
    property int floatingActionButtonLocation: Qt.AlignBottom | Qt.AlignRight
    property var backAction: null
    property bool showBackButton: true
    // A view at the end of the app bar.
    property Item appBarTrailing: null
    // The route this page is shown in (the navigator sets it).
    property int routeId
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type
    // A body that scrolls itself (a ListView, with `scrollable: false`) names
    // itself here, so `flickable` is what the page scrolls.
    property Flickable bodyFlickable: null
    readonly property Flickable flickable: bodyFlickable ? bodyFlickable : flick

    color: page.Theme.background

    onBottomViewChanged: if (bottomView) bottomView.parent = bottomHolder
    onFloatingActionButtonChanged: if (floatingActionButton) floatingActionButton.parent = fabHolder

    GlassAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: page.title
        backAction: page.backAction
        showBack: page.showBackButton
        trailing: page.appBarTrailing
    }

    Flickable {
        id: flick
        anchors.top: appBar.bottom
        anchors.bottom: bottomArea.top
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        interactive: page.scrollable
        contentWidth: width
        contentHeight: page.scrollable ? bodyHolder.childrenRect.height + 8 + 120 : height
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: bodyHolder
            x: page.sideSpacing
            y: page.scrollable ? 8 : 0
            width: flick.width - 2 * page.sideSpacing
            height: page.scrollable ? childrenRect.height : flick.height
        }
    }

    Item {
        id: bottomArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.keyboardInset
        readonly property real below: page.keyboardInset > 0 ? 8 : 16
        height: page.bottomView ? page.bottomView.implicitHeight + 8 + below : 0

        Item {
            id: bottomHolder
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 8
            anchors.bottomMargin: bottomArea.below
            onChildrenChanged: { for (let i = 0; i < children.length; ++i) children[i].anchors.fill = bottomHolder }
        }
    }

    Item {
        id: fabHolder
        readonly property bool centred: (page.floatingActionButtonLocation & Qt.AlignHCenter) !== 0
        anchors.right: centred ? undefined : parent.right
        anchors.horizontalCenter: centred ? page.horizontalCenter : undefined
        anchors.bottom: bottomArea.top
        anchors.margins: 16
        width: childrenRect.width
        height: childrenRect.height
    }
}
