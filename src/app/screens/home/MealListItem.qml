import QtQuick
import QtQuick.Layouts
import Nalvo

// One logged meal. Its look follows the meal's status: a shimmering
// placeholder while it is analysed, a red row with Retry when the analysis
// failed, else the photo (or emoji), name, calories and macro chips. The row
// slides towards the start of the reading direction to uncover Delete.
Item {
    id: rowView
    objectName: "mealListItem"
    // The row's screen state, owned by its section's model.
    required property MealListItemState rowState
    property QtObject swipeBus: null
    readonly property string look: rowView.rowState.look
    readonly property string errorText: rowView.rowState.errorMessage
    readonly property real actionWidth: width / 2
    // Where the content rests when open: towards the start of the reading direction.
    readonly property real openX: LayoutMirroring.enabled ? actionWidth : -actionWidth
    readonly property bool open: rowView.rowState.swiped

    implicitHeight: card.height

    function slideOpen() { rowView.rowState.swiped = true; content.x = rowView.openX }
    function slideClosed() { rowView.rowState.swiped = false; content.x = 0 }

    Connections {
        target: rowView.rowState
        function onSwipedChanged() { content.x = rowView.rowState.swiped ? rowView.openX : 0 }
    }
    // The delegate may be handed another meal's state.
    onRowStateChanged: content.x = rowView.open ? rowView.openX : 0
    Connections {
        target: rowView.swipeBus
        function onCloseAll() { if (rowView.open) rowView.slideClosed() }
    }

    // The action uncovered at the end side.
    // Made only while the row is slid open: most rows never are.
    Loader {
        active: content.x !== 0
        width: rowView.actionWidth
        height: card.height
        x: rowView.LayoutMirroring.enabled ? 0 : rowView.width - width
        sourceComponent: Component {
            Rectangle {
                objectName: "deleteAction"
                radius: 8
                color: "#F44336"
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    KitEmoji {
                        anchors.verticalCenter: parent.verticalCenter
                        emoji: "🗑"
                        size: 18
                    }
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
                    onClicked: rowView.confirmDelete()
                }
            }
        }
    }

    // The answer goes to the row's state, which outlives this delegate.
    function confirmDelete() {
        const row = rowView.rowState
        row.askDelete()
        Kit.showNalvoSheet("qrc:/Nalvo/screens/home/DeleteMealSheet.qml", { name: row.name }, row,
                           yes => row.answerDelete(yes === true))
    }

    Item {
        id: content
        width: rowView.width
        height: card.height
        Component.onCompleted: x = rowView.open ? rowView.openX : 0
        Behavior on x {
            enabled: !dragArea.drag.active
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        // Drags on the row move it; taps reach the row's own buttons first
        // (Retry). The texts take presses too (for links) and pass them on
        // here, which filtering the children would turn into lost taps.
        MouseArea {
            id: dragArea
            anchors.fill: parent
            drag.target: content
            drag.axis: Drag.XAxis
            drag.minimumX: rowView.LayoutMirroring.enabled ? 0 : rowView.openX
            drag.maximumX: rowView.LayoutMirroring.enabled ? rowView.openX : 0
            // Only a drag past the threshold is a swipe: a finger that
            // drifts a pixel or two while tapping still taps.
            property bool moved: false
            onPressed: moved = false
            onPositionChanged: if (drag.active) moved = true
            onReleased: {
                if (!moved) return
                if (Math.abs(content.x) > rowView.actionWidth / 2) rowView.slideOpen()
                else rowView.slideClosed()
            }
            onClicked: {
                if (moved) return
                if (rowView.open) { rowView.slideClosed(); return }
                if (rowView.rowState.look === "failed")
                    Nav.showDialog("qrc:/Nalvo/screens/home/MealErrorDialog.qml", { message: rowView.rowState.errorMessage })
                else if (rowView.rowState.look === "normal")
                    rowView.rowState.openDetails()
            }

            Rectangle {
                id: card
                width: parent.width
                height: body.implicitHeight + 24
                radius: 8
                color: rowView.rowState.look === "failed" ? "#FFEBEE" : rowView.Theme.surface
                border.width: rowView.rowState.look === "failed" ? 1 : 0
                border.color: "#FFCDD2"

                Loader {
                    id: body
                    x: 12
                    y: 12
                    width: parent.width - 24
                    sourceComponent: rowView.rowState.look === "processing" ? processingLook
                                   : rowView.rowState.look === "failed" ? failedLook : normalLook
                }
            }
        }
    }

    Component {
        id: processingLook
        Column {
            id: skeleton
            spacing: 10
            property real phase
            NumberAnimation on phase { from: 0; to: 1; duration: 1200; loops: Animation.Infinite }
            readonly property color base: rowView.Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
            readonly property color shine: rowView.Theme.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.7)
            Row {
                // As wide as the row, so that it starts at the right in right-to-left.
                width: body.width
                spacing: 8
                KitSpinner {
                    width: 12
                    height: 12
                    strokeWidth: 1.6
                    color: "#2196F3"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: Tr.t("meals.analyzing")
                    font.pixelSize: 13
                    color: rowView.Theme.textSecondary
                }
            }
            Item {
                id: shapes
                width: body.width
                height: 50 + 10 + 24
                ShimmerBox {
                    area: shapes; phase: skeleton.phase; color: skeleton.base; highlight: skeleton.shine
                    x: rowView.LayoutMirroring.enabled ? shapes.width - width : 0
                    width: 50; height: 50; radius: 8
                }
                ShimmerBox {
                    area: shapes; phase: skeleton.phase; color: skeleton.base; highlight: skeleton.shine
                    x: rowView.LayoutMirroring.enabled ? 0 : 62
                    y: 6; width: shapes.width - 62; height: 16; radius: 4
                }
                ShimmerBox {
                    area: shapes; phase: skeleton.phase; color: skeleton.base; highlight: skeleton.shine
                    x: rowView.LayoutMirroring.enabled ? shapes.width - 62 - width : 62
                    y: 30; width: rowView.Window.width * 0.4; height: 12; radius: 4
                }
                Repeater {
                    model: 3
                    ShimmerBox {
                        required property int index
                        area: shapes; phase: skeleton.phase; color: skeleton.base; highlight: skeleton.shine
                        x: (shapes.width - 3 * 70) / 4 * (index + 1) + 70 * index
                        y: 60; width: 70; height: 24; radius: 12
                    }
                }
            }
        }
    }

    Component {
        id: failedLook
        ColumnLayout {
            spacing: 8
            RowLayout {
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    radius: 8
                    color: "#FFCDD2"
                    KitEmoji {
                        anchors.centerIn: parent
                        emoji: "⚠"
                        size: 30
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("meals.analysisFailed")
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: "#B71C1C"
                        wrapMode: Text.Wrap
                    }
                    Rectangle {
                        objectName: "retryButton"
                        Layout.preferredHeight: 30
                        Layout.preferredWidth: retryRow.implicitWidth + 20
                        radius: 8
                        color: "#E3F2FD"
                        Row {
                            id: retryRow
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "↻"
                                color: "#1565C0"
                                font.pixelSize: 16
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t("common.retry")
                                color: "#1565C0"
                                font.pixelSize: 12
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: rowView.rowState.retry()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: normalLook
        MealNormalLook { row: rowView.rowState }
    }
}
