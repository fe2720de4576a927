import QtQuick
import QtQuick.Layouts
import Nalvo

// One weighing of the log: day, weight bar, change badge. Dragged from the
// end towards the start it reveals the red delete background and asks.
Item {
    id: row
    property var rowData: ({})
    property string rowKey
    property bool swipedForPreview: false
    property var confirmAction: null
    readonly property real direction: LayoutMirroring.enabled ? 1 : -1 // towards the start
    readonly property real openOffset: 96 * direction

    objectName: "weightLogRow"
    function springBack() { content.x = 0 }

    implicitHeight: 44
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.Theme.danger
        visible: content.x !== 0
        KitEmoji {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            emoji: "🗑"
            size: 20
        }
    }

    Item {
        id: content
        objectName: "weightLogContent"
        width: row.width
        height: row.height
        x: row.swipedForPreview ? row.openOffset : 0
        // Under the finger the row follows it at once (an easing would
        // leave it behind a quick swipe); it eases into place after the release.
        Behavior on x { enabled: !drag.active; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            color: row.Theme.surface
        }

        RowLayout {
            anchors.fill: parent
            spacing: 8
            Column {
                Layout.preferredWidth: 80
                AppText {
                    width: parent.width
                    text: row.rowData.dayLabel
                    font.weight: row.rowData.isToday ? Font.Bold : Font.Normal
                    color: row.rowData.isToday ? row.Theme.textPrimary : row.Theme.textSecondary
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: row.rowData.dateText
                    font.pixelSize: 11
                    color: row.Theme.textSecondary
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 32
                radius: 8
                color: row.Theme[row.rowData.barTone]
                AppText {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.rowData.weightText
                    color: "white"
                    font.bold: true
                    font.pixelSize: 13
                }
            }
            Item {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 26
                Rectangle {
                    anchors.fill: parent
                    visible: row.rowData.hasChange
                    radius: 8
                    readonly property color tone: row.rowData.hasChange ? row.Theme[row.rowData.changeTone] : "transparent"
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
                    AppText {
                        anchors.centerIn: parent
                        text: row.rowData.hasChange ? row.rowData.changeArrow + row.rowData.changeText : ""
                        color: parent.tone
                        font.bold: true
                        font.pixelSize: 12
                    }
                }
            }
        }

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            property real startX: 0
            // How far the finger has taken the row, towards the start only;
            // the release reads it, not the row's place, which may still be
            // easing after an earlier release.
            property real reached: 0
            onActiveChanged: {
                if (active) { startX = content.x; reached = content.x; return }
                if (Math.abs(reached) > 60) {
                    content.x = row.openOffset
                    if (row.confirmAction) row.confirmAction(row.rowKey) // qmllint disable type
                } else {
                    content.x = 0
                }
            }
            onTranslationChanged: {
                if (!active) return
                const t = startX + translation.x
                reached = row.direction < 0 ? Math.min(0, t) : Math.max(0, t)
                content.x = reached
            }
        }
    }
}
