import QtQuick
import NalvoWidgets

// What every entry view stands on: the direction of its language, the dark
// background with its glow, the widget link on a tap outside inner links and
// the system's content margins (none on the lock screen).
Item {
    id: container
    property bool isArabic: true
    property string family: "small"
    property color glow: "transparent"
    property bool darkBackground: true
    property string link: ""
    readonly property bool accessory: family.startsWith("accessory")
    readonly property bool medium: family === "medium"
    default property alias content: inner.data
    signal open(string link)
    signal logWater(int ml)

    LayoutMirroring.enabled: isArabic
    LayoutMirroring.childrenInherit: true

    DarkBackground {
        anchors.fill: parent
        visible: !container.accessory && container.darkBackground
        glow: container.glow
        radius: 22
    }
    MouseArea {
        anchors.fill: parent
        onClicked: container.open(container.link)
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: container.accessory ? 0 : 16
    }
}
