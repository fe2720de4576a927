import QtQuick
import Nalvo

// The home training tab, titled until the training log arrives.
Item {
    id: tab
    implicitHeight: column.implicitHeight + 48
    Column {
        id: column
        y: 24
        width: parent.width
        spacing: 8
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "💪"
            font.pixelSize: 32
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Title
            text: Tr.t("home.tabWorkouts")
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: Tr.t("shell.coming_soon")
            wrapMode: Text.Wrap
        }
    }
}
