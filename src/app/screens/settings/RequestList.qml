import QtQuick
import QtQuick.Controls
import Nalvo

// Incoming requests (accept, reject) or outgoing ones (cancel), one card
// each in the live query's order; a request being processed shows spinners.
Item {
    id: list
    property bool incoming: true
    property KeyedMapModel requests
    property var processing: []
    property string emptyKey
    property var acceptAction: null
    property var rejectAction: null
    property var cancelAction: null

    FriendsEmptyNote {
        anchors.fill: parent
        visible: !list.requests || list.requests.count === 0
        text: Tr.t(list.emptyKey)
    }

    ListView {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: !!list.requests && list.requests.count > 0
        clip: true
        spacing: 10
        topMargin: 8
        bottomMargin: 16
        model: list.requests
        delegate: AppCard {
            id: card
            required property var row
            readonly property bool busy: list.processing.indexOf(row.id) >= 0
            objectName: "request-" + row.id
            width: ListView.view.width
            Column {
                width: card.width - 32
                spacing: 12
                Row {
                    width: parent.width // starts at the reading side
                    spacing: 10
                    KitEmoji { emoji: card.row.avatar; size: 20; anchors.verticalCenter: parent.verticalCenter }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Section
                        text: "@" + card.row.username
                    }
                }
                Row {
                    width: parent.width
                    spacing: 10
                    visible: list.incoming
                    RequestButton {
                        objectName: "accept"
                        width: (parent.width - 10) / 2
                        filled: true
                        label: Tr.t("settings.accept")
                        busy: card.busy
                        pressAction: function () { list.acceptAction(card.row.id) }
                    }
                    RequestButton {
                        objectName: "reject"
                        width: (parent.width - 10) / 2
                        label: Tr.t("settings.reject")
                        busy: card.busy
                        pressAction: function () { list.rejectAction(card.row.id) }
                    }
                }
                RequestButton {
                    objectName: "cancel"
                    visible: !list.incoming
                    width: parent.width
                    label: Tr.t("settings.cancel_request")
                    busy: card.busy
                    pressAction: function () { list.cancelAction(card.row.id) }
                }
            }
        }
    }
}
