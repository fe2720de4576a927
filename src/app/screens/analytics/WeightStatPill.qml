import QtQuick
import Nalvo

// A figure under the weight chart: its label above an optional arrow and the
// value, all in its colour on a tint of it.
Rectangle {
    id: pill
    property string label
    property string value
    property string icon          // "up", "down", "dash" or none
    property color tint

    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 16
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 2
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: Kit.Caption
            color: pill.tint
            text: pill.label
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            // Written left to right so the sign stays before the number.
            LayoutMirroring.enabled: false
            Text {
                visible: pill.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 14
                font.weight: Font.Bold
                color: pill.tint
                text: pill.icon === "up" ? "↑" : pill.icon === "down" ? "↓" : "–"
            }
            AppText {
                kind: Kit.Value
                color: pill.tint
                text: pill.value
            }
        }
    }
}
