import QtQuick
import QtQuick.Controls
import Nalvo 1.0

// A wheel of 50 px items that snaps to whole items. It starts at its first
// item and reports nothing until it is moved; the chosen item is tinted.
Tumbler {
    id: wheel
    property var labels: []
    property int chosen: -1 // the reported item, -1 until moved
    property var choose: null
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    property bool armed: false
    wrap: false
    model: labels
    visibleItemCount: 5
    implicitHeight: 300

    onCurrentIndexChanged: {
        if (!armed) return
        chosen = currentIndex
        if (choose) choose(currentIndex)
    }
    Component.onCompleted: Qt.callLater(function () { wheel.armed = true })

    delegate: Item {
        required property int index
        required property var modelData
        width: wheel.width
        height: 50
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: 12
            color: index === wheel.chosen ? Qt.rgba(wheel.colors.accent.r, wheel.colors.accent.g, wheel.colors.accent.b, 0.12) : "transparent"
        }
        Text {
            anchors.centerIn: parent
            text: modelData
            font.pixelSize: 16
            font.weight: index === wheel.chosen ? Font.Bold : Font.Normal
            color: index === wheel.chosen ? wheel.colors.accent : wheel.colors.textSecondary
        }
    }
}
