import QtQuick
import QtQuick.Layouts
import Nalvo

// Asks before a deletion; closes with true (Delete) or false (Cancel).
Item {
    id: dialog
    property int routeId
    property string title
    property string text

    implicitWidth: 330
    implicitHeight: column.implicitHeight + 48

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: dialog.Theme.surface
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.Bold
            color: dialog.Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: dialog.text
            font.pixelSize: 15
            color: dialog.Theme.textSecondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Text {
                objectName: "confirmNo"
                text: Tr.t("common.cancel")
                font.pixelSize: 15
                color: dialog.Theme.textPrimary
                padding: 10
                MouseArea { anchors.fill: parent; onClicked: Nav.close(dialog.routeId, false) }
            }
            Text {
                objectName: "confirmYes"
                text: Tr.t("common.delete")
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#F44336"
                padding: 10
                MouseArea { anchors.fill: parent; onClicked: Nav.close(dialog.routeId, true) }
            }
        }
    }
}
