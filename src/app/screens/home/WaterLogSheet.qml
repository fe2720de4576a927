import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// The selected day's water entries, newest first; a row slides open to delete.
VitalSheetFrame {
    id: sheet
    objectName: "waterLogSheet"
    property StepsWidgetState vital: null
    // Screenshots: this row shown slid open.
    property int previewSwipedRow: -1
    emoji: "💧"
    title: Tr.t("steps.waterLog")
    implicitHeight: (Window.height > 0 ? Window.height : 844) * 0.7

    AppText {
        visible: list.count === 0
        anchors.centerIn: parent
        kind: Kit.Caption
        text: Tr.t("steps.noWaterRecords")
    }
    ListView {
        id: list
        anchors.fill: parent
        clip: true
        spacing: 6
        model: sheet.vital ? sheet.vital.waterEntries : null
        delegate: SwipeDelegate {
            id: row
            required property string entryId
            required property string amount
            required property string time
            required property int index
            width: list.width
            height: 52
            // The row slides towards the start: Delete shows at the end side.
            readonly property bool rtl: row.LayoutMirroring.enabled
            Component.onCompleted: if (index === sheet.previewSwipedRow) swipe.open(rtl ? SwipeDelegate.Left : SwipeDelegate.Right)
            background: Rectangle { color: row.Theme.surfaceRaised; radius: 12 }
            contentItem: Item {
                Text { anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; text: "💧"; font.pixelSize: 18 }
                AppText {
                    anchors.left: parent.left
                    anchors.leftMargin: 32
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("steps.litersAmount", { amount: row.amount })
                    font.weight: Font.DemiBold
                }
                AppText {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    kind: Kit.Caption
                    text: row.time
                }
            }
            swipe.right: rtl ? null : deleteAction
            swipe.left: rtl ? deleteAction : null
            Component {
                id: deleteAction
                Rectangle {
                    width: row.width / 2
                    height: row.height
                    anchors.right: parent.right
                    radius: 12
                    color: "#E53935"
                    AppText {
                        anchors.centerIn: parent
                        text: "🗑 " + Tr.t("common.delete")
                        color: "white"
                        font.weight: Font.DemiBold
                    }
                    // The delegate filters the presses on what it uncovers and
                    // tells its taps here; a mouse area would never hear them.
                    SwipeDelegate.onClicked: {
                        row.swipe.close()
                        sheet.vital.deleteWater(row.entryId)
                    }
                }
            }
        }
    }
}
