import QtQuick
import Nalvo

// The home vital-data tab, titled until the health data arrives.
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
            text: "📊"
            font.pixelSize: 32
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Title
            text: Tr.t("home.tabHealth")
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
