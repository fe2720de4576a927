import QtQuick
import Nalvo

LightOnlyScaffold {
    id: page
    property int routeId
    OnbGoalTexts { id: goal }
    PledgeScreenState { id: pledge; routeId: page.routeId }

    // Intro, pledge text and button area fade in one after another.
    property int shown: 0
    Timer { interval: page.shown === 0 ? 300 : page.shown === 1 ? 400 : 500; running: page.shown < 3; onTriggered: page.shown += 1 }

    OnbCircleButton {
        anchors.left: parent.left
        anchors.leftMargin: 20
        y: 12
        action: function () { Nav.close(page.routeId) }
    }

    Flickable {
        anchors.top: parent.top
        anchors.topMargin: 64
        anchors.bottom: buttonArea.top
        width: page.width
        contentHeight: content.height + 24
        clip: true
        Column {
            id: content
            x: 24
            width: page.width - 48
            spacing: 14
            Column {
                width: parent.width
                spacing: 10
                opacity: page.shown >= 1 ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutQuad } }
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "🤝"; font.pixelSize: 44 }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.pledge_title")
                    font.pixelSize: 26
                    font.weight: Font.ExtraBold
                    color: page.Theme.textPrimary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.pledge_subtitle")
                    font.pixelSize: 16
                    color: page.Theme.textSecondary
                }
            }
            GlassCard {
                width: parent.width
                opacity: page.shown >= 2 ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutQuad } }
                Text {
                    width: content.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.pledge_core") + "\n\n" + goal.text("onboarding.pledge_")
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    lineHeight: 1.7
                    color: page.Theme.textPrimary
                }
            }
        }
    }

    Column {
        id: buttonArea
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        opacity: page.shown >= 3 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutQuad } }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 110
            KitShadow {
                visible: !pledge.pledging
                anchors.fill: parent
                radius: 55
                blur: 24
                offsetY: 10
                color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.35)
            }
        Rectangle {
            anchors.fill: parent
            radius: 55
            color: pledge.pledging ? page.Theme.surfaceRaised : page.Theme.accent
            gradient: pledge.pledging ? null : circleGradient
            Gradient {
                id: circleGradient
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: page.Theme.accent }
                GradientStop { position: 1; color: Qt.darker(page.Theme.accent, 1.3) }
            }
            Text {
                anchors.centerIn: parent
                visible: !pledge.pledging
                text: "✓"
                font.pixelSize: 46
                font.bold: true
                color: "white"
            }
            KitSpinner {
                anchors.centerIn: parent
                visible: pledge.pledging
                width: 36
                height: 36
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                enabled: !pledge.pledging
                onClicked: pledge.confirmPledge()
            }
        }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t(pledge.pledging ? "onboarding.pledging" : "onboarding.press_to_pledge")
            font.pixelSize: 15
            color: pledge.pledging ? page.Theme.textPrimary : page.Theme.textSecondary
        }
    }
}
