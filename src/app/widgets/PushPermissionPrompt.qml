import QtQuick
import Nalvo

// The push stand-in's system prompt: the answer is the permission.
Rectangle {
    id: prompt
    property int routeId
    readonly property color blue: "#007AFF"
    implicitWidth: 280
    implicitHeight: column.height
    radius: 14
    color: "#F2F2F7"

    Column {
        id: column
        width: parent.width
        Column {
            width: parent.width
            padding: 16
            spacing: 6
            Text {
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.notif_mock_title")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "black"
            }
            Text {
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.notif_mock_body")
                font.pixelSize: 13
                color: "#3C3C43"
            }
        }
        Rectangle { width: parent.width; height: 1; color: "#C6C6C8" }
        Row {
            width: parent.width
            height: 46
            Repeater {
                model: [{ key: "onboarding.notif_mock_deny", allow: false }, { key: "onboarding.notif_mock_allow", allow: true }]
                Text {
                    required property var modelData
                    width: prompt.width / 2
                    height: 46
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Tr.t(modelData.key)
                    font.pixelSize: 16
                    font.weight: modelData.allow ? Font.Bold : Font.Normal
                    color: prompt.blue
                    MouseArea { anchors.fill: parent; onClicked: Nav.close(prompt.routeId, modelData.allow) }
                }
            }
        }
    }
}
