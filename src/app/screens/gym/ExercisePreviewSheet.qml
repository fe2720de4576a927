import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Nalvo

// A catalogue exercise before it is chosen: media, name, facts, how to and
// cues, with the picker's action at the bottom. Built once when it opens.
Item {
    id: sheet
    property int routeId
    property var exercise
    property string name
    property var facts: [] // muscle, level, equipment: those not empty
    property string description
    property var steps: []
    property var cues: []
    property bool multiSelect: false
    property bool selected: false
    property bool alreadyAdded: false
    readonly property real maxHeight: (Window.height > 0 ? Window.height : 844) * 0.88

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Math.min(maxHeight, body.implicitHeight + 12 + 4 + 16 + bar.height + 16)

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 20; color: parent.color }
    }
    Rectangle {
        id: handle
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }

    Flickable {
        anchors.top: handle.bottom
        anchors.topMargin: 16
        anchors.bottom: bar.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            width: parent.width
            spacing: 12
            ExerciseMediaCard {
                width: parent.width
                exercise: sheet.exercise
            }
            AppText {
                width: parent.width
                kind: Kit.Title
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: sheet.name
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.facts
                    delegate: FilterChip { required property string modelData; label: modelData }
                }
            }
            AppText {
                width: parent.width
                visible: sheet.description !== ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: sheet.Theme.textSecondary
                text: sheet.description
            }
            AppText { width: parent.width; visible: sheet.steps.length > 0; kind: Kit.Section; horizontalAlignment: Text.AlignLeft; text: Tr.t("gym.how_to") }
            Repeater {
                model: sheet.steps
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    width: body.width
                    spacing: 10
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        width: 22
                        height: 22
                        radius: 11
                        color: Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.14)
                        AppText { anchors.centerIn: parent; kind: Kit.Caption; color: sheet.Theme.accent; text: String(index + 1) }
                    }
                    AppText { Layout.fillWidth: true; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; text: modelData }
                }
            }
            AppText { width: parent.width; visible: sheet.cues.length > 0; kind: Kit.Section; horizontalAlignment: Text.AlignLeft; text: Tr.t("gym.cues") }
            Repeater {
                model: sheet.cues
                delegate: RowLayout {
                    required property string modelData
                    width: body.width
                    spacing: 10
                    Rectangle { Layout.alignment: Qt.AlignVCenter; width: 6; height: 6; radius: 3; color: sheet.Theme.accent }
                    AppText { Layout.fillWidth: true; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; text: modelData }
                }
            }
            Item { width: 1; height: 4 }
        }
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 52 + 28
        Rectangle {
            visible: sheet.alreadyAdded
            anchors.fill: parent
            anchors.margins: 14
            radius: 14
            color: sheet.Theme.inputFill
            Row {
                anchors.centerIn: parent
                spacing: 8
                KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "check"; size: 18; color: sheet.Theme.accent }
                AppText { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("gym.already_added") }
            }
        }
        PressableScale {
            id: action
            implicitWidth: 358
            implicitHeight: 52
            visible: !sheet.alreadyAdded
            anchors.fill: parent
            anchors.margins: 14
            readonly property bool outlined: sheet.multiSelect && sheet.selected
            tapAction: function () { Nav.close(sheet.routeId, "action") }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: action.outlined ? "transparent" : sheet.Theme.accent
                border.color: sheet.Theme.accent
                border.width: 1.4
            }
            AppText {
                anchors.centerIn: parent
                font.weight: Font.Bold
                color: action.outlined ? sheet.Theme.accent : "white"
                text: !sheet.multiSelect ? Tr.t("gym.use_this_exercise")
                    : sheet.selected ? Tr.t("gym.remove_from_selection") : Tr.t("gym.add_to_selection")
            }
        }
    }
}
