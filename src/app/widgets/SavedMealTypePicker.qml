import QtQuick
import QtQuick.Layouts
import Nalvo

// The saved meals sheet's meal-type picker: the title (a meal's name, a
// selection count or a group's name) and four buttons; closes with the
// chosen meal type.
Item {
    id: picker
    property int routeId
    property string title
    property var buttons: []

    implicitHeight: column.implicitHeight + 8

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: picker.title
            font.pixelSize: 20
            font.weight: Font.Bold
            color: picker.Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("widget.chooseMealType")
            font.pixelSize: 15
            color: picker.Theme.textSecondary
        }
        Repeater {
            model: picker.buttons
            delegate: Rectangle {
                id: button
                required property var modelData
                objectName: "mealType_" + modelData.mealType
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                radius: 14
                color: picker.Theme.surfaceRaised
                border.width: 1
                border.color: picker.Theme.border
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12
                    KitEmoji { emoji: button.modelData.emoji; size: 22 }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t(button.modelData.labelKey)
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: picker.Theme.textPrimary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(picker.routeId, button.modelData.mealType)
                }
            }
        }
    }
}
