import QtQuick
import Nalvo

LightOnlyScaffold {
    id: page
    property int routeId
    property bool showPrompt: false
    readonly property color systemBlue: "#007AFF"
    NotificationPermissionState { id: permission; routeId: page.routeId }

    OnbCircleButton {
        anchors.left: parent.left
        anchors.leftMargin: 20
        y: 12
        action: function () {
            if (page.showPrompt) page.showPrompt = false
            else Nav.close(page.routeId)
        }
    }

    Flickable {
        anchors.top: parent.top
        anchors.topMargin: 70
        anchors.bottom: button.top
        anchors.bottomMargin: 12
        width: page.width
        contentHeight: Math.max(height, (page.showPrompt ? prompt.height : explanation.height) + 24)
        clip: true

        Column {
            id: explanation
            visible: !page.showPrompt
            x: 24
            width: page.width - 48
            spacing: 16
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "🔔"; font.pixelSize: 56 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.notif_stay_connected")
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                color: page.Theme.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.notif_benefits_intro")
                font.pixelSize: 16
                color: page.Theme.textSecondary
            }
            Repeater {
                model: [{ icon: "🍴", key: "onboarding.notif_benefit_meals" },
                        { icon: "🏃", key: "onboarding.notif_benefit_motivate" },
                        { icon: "📈", key: "onboarding.notif_benefit_progress" }]
                Row {
                    required property var modelData
                    width: explanation.width
                    spacing: 10
                    Rectangle {
                        width: 22; height: 22; radius: 11
                        color: page.Theme.accent
                        Text { anchors.centerIn: parent; text: "✓"; color: "white"; font.pixelSize: 13; font.bold: true }
                    }
                    KitEmoji { emoji: modelData.icon; size: 18 }
                    Text {
                        width: parent.width - 70
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        text: Tr.t(modelData.key)
                        font.pixelSize: 15
                        color: page.Theme.textPrimary
                    }
                }
            }
        }

        Column {
            id: prompt
            visible: page.showPrompt
            x: 24
            width: page.width - 48
            spacing: 20
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("onboarding.notif_allow_title")
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                color: page.Theme.textPrimary
            }
            // A picture of the system's permission dialog.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 280
                height: mock.height
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.9)
                border.width: 1
                border.color: page.Theme.border
                Column {
                    id: mock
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
                    Rectangle { width: parent.width; height: 1; color: page.Theme.divider }
                    Row {
                        width: parent.width
                        height: 46
                        Text {
                            width: parent.width / 2
                            height: parent.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: Tr.t("onboarding.notif_mock_deny")
                            font.pixelSize: 16
                            font.weight: Font.Medium
                            color: page.systemBlue
                        }
                        Rectangle { width: 1; height: parent.height; color: page.Theme.divider }
                        Text {
                            width: parent.width / 2 - 1
                            height: parent.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: Tr.t("onboarding.notif_mock_allow")
                            font.pixelSize: 16
                            font.weight: Font.Bold
                            color: page.systemBlue
                            MouseArea { anchors.fill: parent; onClicked: permission.requestPermission() }
                        }
                    }
                }
            }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "⬇"; font.pixelSize: 26; color: page.Theme.accent }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.notif_hint")
                font.pixelSize: 14
                color: page.Theme.textSecondary
            }
        }
    }

    OnbPrimaryButton {
        id: button
        x: 20
        width: page.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        label: Tr.t(page.showPrompt ? "onboarding.notif_allow_title" : "onboarding.notif_show_how")
        action: function () {
            if (page.showPrompt) permission.requestPermission()
            else page.showPrompt = true
        }
    }
}
