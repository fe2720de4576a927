import QtQuick
import Nalvo

// Why the app did not start: its own words, the reason as printed, and a
// button that closes it.
Window {
    id: window
    required property StartRefusalState refusal

    width: 420
    height: Math.max(200, content.implicitHeight + 48)
    minimumWidth: 320
    title: window.refusal.title
    color: window.refusal.colors.background
    LayoutMirroring.enabled: window.refusal.rightToLeft
    LayoutMirroring.childrenInherit: true

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 12

        Text {
            objectName: "refusalTitle"
            width: parent.width
            text: window.refusal.title
            color: window.refusal.colors.textPrimary
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: window.refusal.lead
            color: window.refusal.colors.textPrimary
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "refusalMessage"
            width: parent.width
            text: window.refusal.message
            color: window.refusal.colors.textSecondary
            font.pixelSize: 13
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
        }
        Item {
            width: parent.width
            height: 44

            TapButton {
                objectName: "refusalClose"
                anchors.right: parent.right
                width: Math.max(96, closeLabel.implicitWidth + 32)
                height: parent.height
                accessibleName: window.refusal.closeText
                onClicked: window.close()

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: window.refusal.colors.accent
                }
                Text {
                    id: closeLabel
                    anchors.centerIn: parent
                    text: window.refusal.closeText
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
