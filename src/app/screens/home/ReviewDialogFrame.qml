import QtQuick
import QtQuick.Layouts
import Nalvo

// The frame of the review questions: a symbol, a title, an optional message
// and two buttons of equal width, a grey text one for no and a black one for
// yes. Closes with "yes" or "no".
Item {
    id: dialog
    property int routeId
    property string symbol
    property string titleKey
    property string messageKey
    property string noKey
    property string yesKey

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 40

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "white"
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: dialog.symbol
            font.pixelSize: 40
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t(dialog.titleKey)
            font.pixelSize: 18
            font.weight: Font.Bold
            color: "black"
            wrapMode: Text.Wrap
        }
        Text {
            visible: dialog.messageKey !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: dialog.messageKey !== "" ? Tr.t(dialog.messageKey) : ""
            font.pixelSize: 14
            color: "black"
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 16
            Item {
                objectName: "reviewNo"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 44
                Text {
                    anchors.centerIn: parent
                    text: Tr.t(dialog.noKey)
                    font.pixelSize: 15
                    color: "#757575"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(dialog.routeId, "no")
                }
            }
            Rectangle {
                objectName: "reviewYes"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 44
                radius: 8
                color: "black"
                Text {
                    anchors.centerIn: parent
                    text: Tr.t(dialog.yesKey)
                    font.pixelSize: 15
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(dialog.routeId, "yes")
                }
            }
        }
    }
}
