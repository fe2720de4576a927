import QtQuick
import QtQuick.Layouts
import Nalvo

// One workout of the day: a lift from the plan (📋, sets) or an activity
// (⌚️ when imported). Slides towards the start to uncover Delete.
Item {
    id: rowView
    objectName: "trainingItem"
    required property string key
    required property string title
    required property int calories
    required property int duration
    required property string emoji
    required property string source
    required property bool isSession
    required property int setCount
    required property string intensity
    property QtObject swipeBus: null
    property var openAction: null
    property var deleteAction: null
    property bool open: false
    readonly property real actionWidth: width / 2
    readonly property real openX: LayoutMirroring.enabled ? actionWidth : -actionWidth

    implicitHeight: card.height

    function slideOpen() { rowView.open = true; content.x = rowView.openX }
    function slideClosed() { rowView.open = false; content.x = 0 }

    Connections {
        target: rowView.swipeBus
        function onCloseAll() { if (rowView.open) rowView.slideClosed() }
    }

    Rectangle {
        objectName: "deleteAction"
        visible: content.x !== 0
        width: rowView.actionWidth
        height: card.height
        x: rowView.LayoutMirroring.enabled ? 0 : rowView.width - width
        radius: 12
        color: "#F44336"
        Row {
            anchors.centerIn: parent
            spacing: 6
            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "🗑"; size: 18 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("common.delete")
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                rowView.slideClosed()
                if (rowView.deleteAction) rowView.deleteAction(rowView.key) // qmllint disable type
            }
        }
    }

    Item {
        id: content
        width: rowView.width
        height: card.height
        Behavior on x {
            enabled: !dragArea.drag.active
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        MouseArea {
            id: dragArea
            anchors.fill: parent
            drag.target: content
            drag.axis: Drag.XAxis
            drag.minimumX: rowView.LayoutMirroring.enabled ? 0 : rowView.openX
            drag.maximumX: rowView.LayoutMirroring.enabled ? rowView.openX : 0
            property bool moved: false
            onPressed: moved = false
            onPositionChanged: moved = true
            onReleased: {
                if (!moved) return
                if (Math.abs(content.x) > rowView.actionWidth / 2) rowView.slideOpen()
                else rowView.slideClosed()
            }
            onClicked: {
                if (moved) return
                if (rowView.open) { rowView.slideClosed(); return }
                if (rowView.openAction) rowView.openAction(rowView.key) // qmllint disable type
            }
        }
        Rectangle {
            id: card
            width: parent.width
            height: body.implicitHeight + 24
            radius: 12
            color: rowView.Theme.surface
            RowLayout {
                id: body
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    Layout.alignment: Qt.AlignTop
                    radius: 12
                    color: rowView.isSession ? Qt.rgba(0.49, 0.23, 0.93, 0.15) : Qt.rgba(0.13, 0.59, 0.95, 0.15)
                    KitEmoji { anchors.centerIn: parent; emoji: rowView.emoji; size: 24 }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        // The marker is an item of its own, so it follows the title on the
                        // app's reading side even when the title is in the other script.
                        Text {
                            objectName: "itemTitle"
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth) + 1 // a rounded-down width would wrap a short title
                            horizontalAlignment: Text.AlignLeft
                            text: rowView.title
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: rowView.Theme.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        KitEmoji {
                            objectName: "sourceMarker"
                            visible: emoji !== ""
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 3
                            emoji: rowView.source === "Apple Health" ? "⌚️" : rowView.source === "workout_plan" ? "📋" : ""
                            size: 14
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: Tr.t("fitness.calorieCount", { count: String(rowView.calories) })
                            font.pixelSize: 13
                            color: rowView.Theme.textSecondary
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        TrainingChip { emoji: "⏱️"; text: Tr.t("fitness.durationMinutes", { duration: String(rowView.duration) }) }
                        TrainingChip {
                            visible: rowView.isSession
                            emoji: "💪"
                            text: Tr.t("fitness.setsCount", { count: String(rowView.setCount) })
                        }
                        TrainingChip {
                            visible: !rowView.isSession && rowView.intensity !== ""
                            emoji: "💥"
                            text: rowView.intensity
                        }
                        TrainingChip { emoji: "🔥"; text: String(rowView.calories) }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }
}
