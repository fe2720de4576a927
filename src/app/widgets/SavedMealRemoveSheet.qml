import QtQuick
import QtQuick.Layouts
import Nalvo

// Asks before a saved meal is removed; closes with true (Remove) or false.
Item {
    id: sheet
    property int routeId
    property string name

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
            KitEmoji { anchors.centerIn: parent; emoji: "🗑"; size: 32 }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("widget.removeMealTitle")
            font.pixelSize: 20
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("widget.removeMealConfirm", { name: sheet.name })
            font.pixelSize: 15
            color: sheet.Theme.textSecondary
            wrapMode: Text.Wrap
        }
        SavedSheetButtons {
            Layout.fillWidth: true
            Layout.topMargin: 6
            confirmLabel: Tr.t("widget.removeLabel")
            onAnswered: yes => Nav.close(sheet.routeId, yes)
        }
    }
}
