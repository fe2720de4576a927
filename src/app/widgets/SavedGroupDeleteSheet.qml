import QtQuick
import QtQuick.Layouts
import Nalvo

// Asks before a group is deleted; closes with true or false. The saved
// meals themselves stay.
Item {
    id: sheet
    property int routeId

    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 14
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("widget.deleteGroup")
            font.pixelSize: 18
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("widget.deleteGroupConfirm")
            font.pixelSize: 15
            color: sheet.Theme.textSecondary
            wrapMode: Text.Wrap
        }
        SavedSheetButtons {
            Layout.fillWidth: true
            Layout.topMargin: 6
            confirmLabel: Tr.t("widget.deleteGroup")
            onAnswered: yes => Nav.close(sheet.routeId, yes)
        }
    }
}
