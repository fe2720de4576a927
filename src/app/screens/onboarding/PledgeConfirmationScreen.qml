import QtQuick
import Nalvo

LightOnlyScaffold {
    id: page
    property int routeId
    property real t // the 800 ms entrance, from 0
    readonly property real fade: Math.max(0, Math.min(1, (t - 0.2) / 0.8))
    OnbGoalTexts { id: goal }
    NumberAnimation on t { from: 0; to: 1; duration: 800 }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        width: page.width - 48
        spacing: 20
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            radius: 50
            scale: Math.max(0.01, page.t < 1 ? 1 - Math.pow(2, -10 * page.t) * Math.cos(page.t * 10.5) : 1) // elastic out
            color: Qt.tint(page.Theme.surface, Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12))
            border.width: 1.5
            border.color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.4)
            Text { anchors.centerIn: parent; text: "✓"; font.pixelSize: 48; font.bold: true; color: page.Theme.accent }
        }
        Text {
            width: parent.width
            opacity: page.fade
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Tr.t("onboarding.pledge_confirmed")
            font.pixelSize: 24
            font.weight: Font.ExtraBold
            color: page.Theme.textPrimary
        }
        OnbChip {
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: page.fade
            text: goal.text("onboarding.goal_name_")
        }
        GlassCard {
            width: parent.width
            opacity: page.fade
            Text {
                width: page.width - 48 - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.encouragement", { goal: goal.text("onboarding.goal_name_") })
                font.pixelSize: 16
                lineHeight: 1.4
                color: page.Theme.textPrimary
            }
        }
    }
    OnbPrimaryButton {
        x: 20
        width: page.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        opacity: page.fade
        label: Tr.t("onboarding.lets_start_rocket")
        action: function () { Onb.onbOff("NotificationPermissionScreen") }
    }
}
