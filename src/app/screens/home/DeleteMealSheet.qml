import QtQuick
import QtQuick.Layouts
import Nalvo

// Asks before a meal (or another logged item) is deleted; closes with true
// (Delete) or false (Cancel).
Item {
    id: sheet
    property int routeId
    property string name
    property string titleKey: "meals.deleteMealTitle"
    property string confirmKey: "meals.deleteMealConfirm"

    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            radius: 32
            color: "#FFEBEE"
            Text {
                anchors.centerIn: parent
                text: "🗑"
                color: "#EF5350"
                font.pixelSize: 32
            }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t(sheet.titleKey)
            font.pixelSize: 20
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t(sheet.confirmKey, { name: sheet.name })
            font.pixelSize: 15
            color: sheet.Theme.textSecondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 12
            Rectangle {
                objectName: "cancelDelete"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: sheet.Theme.border
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("common.cancel")
                    font.pixelSize: 15
                    color: sheet.Theme.textPrimary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(sheet.routeId, false)
                }
            }
            Rectangle {
                objectName: "confirmDelete"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                radius: 12
                color: "#F44336"
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("common.delete")
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(sheet.routeId, true)
                }
            }
        }
    }
}
