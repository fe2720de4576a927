import QtQuick
import Nalvo

// The extraction's verdict (not food, unclear photos): one action, which
// restarts the flow. Taps outside do not close it.
Rectangle {
    id: dialog
    objectName: "productVerdictDialog"
    property int routeId
    property string title
    property string message
    property string action
    property string barcode
    property string mealType
    implicitWidth: 320
    implicitHeight: content.implicitHeight + 48
    radius: 20
    color: Theme.surface

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Section
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            text: dialog.title
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Body
            wrapMode: Text.Wrap
            text: dialog.message
        }
        PrimaryButton {
            objectName: "verdictAction"
            label: dialog.action
            pressAction: function () { ProductFlow.startOver(dialog.barcode, dialog.mealType) }
        }
    }
}
