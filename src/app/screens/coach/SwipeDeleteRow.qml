import QtQuick
import Nalvo

// A row that swipes from the end towards the start over a red band; past
// the threshold it asks `swiped` and waits for settle(deleted).
Item {
    id: row
    default property alias content: face.data
    property real radius: 16
    signal swiped()
    readonly property bool rtl: LanguageController.isRTL
    readonly property real threshold: width * 0.35
    clip: true

    // Towards the start: left in English, right in Arabic.
    function settle(deleted) {
        slide.to = deleted ? (rtl ? row.width : -row.width) : 0
        slide.start()
    }

    Rectangle {
        anchors.fill: parent
        radius: row.radius
        visible: face.x !== 0
        color: Qt.rgba(0.937, 0.267, 0.267, 0.12)
        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: row.rtl ? 18 : parent.width - width - 18
            text: "🗑️"
            font.pixelSize: 18
        }
    }
    Item {
        id: face
        width: row.width
        height: row.height
        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            property real startX: 0
            onActiveChanged: {
                if (active) { startX = face.x; return }
                if (Math.abs(face.x) > row.threshold) row.swiped()
                else row.settle(false)
            }
            onTranslationChanged: {
                const moved = startX + translation.x
                face.x = row.rtl ? Math.max(0, moved) : Math.min(0, moved)
            }
        }
    }
    NumberAnimation { id: slide; target: face; property: "x"; duration: 200; easing.type: Easing.OutCubic }
}
