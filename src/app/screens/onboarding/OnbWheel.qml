import QtQuick
import Nalvo

// A wheel of 50 px items that snaps to whole items. It starts at its first
// item and reports nothing until it is moved; the chosen item is tinted.
ListView {
    id: wheel
    property var labels: []
    property int chosen: -1 // the reported item, -1 until moved
    property var choose: null
    property bool armed: false
    implicitHeight: 300
    clip: true
    model: labels
    snapMode: ListView.SnapToItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    preferredHighlightBegin: (height - 50) / 2
    preferredHighlightEnd: (height + 50) / 2
    highlightMoveDuration: armed ? 200 : 0
    boundsBehavior: Flickable.StopAtBounds

    onCurrentIndexChanged: {
        if (!armed) return
        chosen = currentIndex
        if (choose) choose(currentIndex) // qmllint disable type
    }
    Component.onCompleted: {
        if (chosen >= 0) currentIndex = chosen // back on a page that was answered
        Qt.callLater(function () { wheel.armed = true }) // qmllint disable type
    }

    delegate: Item {
        required property int index
        required property var modelData
        width: wheel.width
        height: 50
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: 2
            anchors.bottomMargin: 2
            radius: 12
            color: index === wheel.chosen ? Qt.rgba(wheel.Theme.accent.r, wheel.Theme.accent.g, wheel.Theme.accent.b, 0.12) : "transparent"
        }
        Text {
            anchors.centerIn: parent
            text: modelData
            font.pixelSize: 16
            font.weight: index === wheel.chosen ? Font.Bold : Font.Normal
            color: index === wheel.chosen ? wheel.Theme.accent : wheel.Theme.textSecondary
        }
    }
}
