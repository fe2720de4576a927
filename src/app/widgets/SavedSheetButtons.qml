import QtQuick
import QtQuick.Layouts
import Nalvo

// Cancel beside a red confirming button, for the saved meals sheet's questions.
RowLayout {
    id: row
    property string confirmLabel
    signal answered(bool yes)
    spacing: 12
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: row.Theme.border
        Text {
            anchors.centerIn: parent
            text: Tr.t("common.cancel")
            font.pixelSize: 15
            color: row.Theme.textPrimary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.answered(false)
        }
    }
    Rectangle {
        objectName: "confirm"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        radius: 12
        color: "#E53935"
        Text {
            anchors.centerIn: parent
            text: row.confirmLabel
            font.pixelSize: 15
            font.weight: Font.Bold
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.answered(true)
        }
    }
}
