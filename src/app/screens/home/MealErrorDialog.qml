import QtQuick
import QtQuick.Layouts
import Nalvo

// The stored error of a failed analysis. The row's Retry button retries; this
// dialog only shows the message.
Item {
    id: dialog
    property int routeId
    property string message

    implicitWidth: 340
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
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // At the top: a centred item follows the row's first height,
            // measured while the title still wraps word by word.
            KitEmoji {
                Layout.alignment: Qt.AlignTop
                emoji: "⚠"
                size: 24
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("meals.analysisFailedTitle")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: dialog.Theme.textPrimary
                wrapMode: Text.Wrap
            }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("common.errorMessage")
            font.pixelSize: 15
            font.weight: Font.Bold
            color: dialog.Theme.textPrimary
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(100, messageText.implicitHeight + 20)
            radius: 8
            color: dialog.Theme.inputFill
            Flickable {
                anchors.fill: parent
                anchors.margins: 10
                contentHeight: messageText.implicitHeight
                clip: true
                interactive: contentHeight > height
                Text {
                    id: messageText
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: dialog.message !== "" ? dialog.message : Tr.t("meals.unknownAnalysisError")
                    font.pixelSize: 14
                    color: dialog.Theme.textPrimary
                    wrapMode: Text.Wrap
                }
            }
        }
        Text {
            Layout.alignment: Qt.AlignRight
            text: Tr.t("common.cancel")
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "#1E63E9"
            MouseArea {
                anchors.fill: parent
                anchors.margins: -10
                onClicked: Nav.close(dialog.routeId)
            }
        }
    }
}
