import QtQuick
import Nalvo

// A small rounded button of the vital-data tab; it takes its own taps.
Rectangle {
    id: pill
    property string label
    property color textColor: pill.Theme.accent
    property bool bold: true
    property var tapAction: null
    implicitWidth: text.implicitWidth + 24
    implicitHeight: 32
    radius: height / 2
    AppText {
        id: text
        anchors.centerIn: parent
        kind: Kit.Caption
        text: pill.label
        color: pill.textColor
        font.weight: pill.bold ? Font.DemiBold : Font.Normal
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        onClicked: if (pill.tapAction) pill.tapAction() // qmllint disable type
    }
}
