import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string goal: { UserController.profile; return Onb.profileGoal() } // handed over by the goal page
    readonly property string known: Onb.goalKey("", goal)
    readonly property var icons: ({ fashion: "tshirt", confidence: "heart", role_model: "people", fitness: "dumbbell", health: "heartbeat", "default": "star" })
    progress: 0.72
    title: Tr.t(Onb.goalKey("onboarding.motivation_", goal))
    buttonLabel: Tr.t("onboarding.lets_start")
    buttonAction: function () { Onb.leaveGoalPage() }

    Item { width: 1; height: 16 }
    OnbReveal {
        width: page.bodyWidth
        height: 96
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: Qt.tint(page.Theme.surface, Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12))
            border.width: 1
            border.color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.4)
            KitIcon {
                objectName: "goalIcon"
                anchors.centerIn: parent
                name: page.icons[page.known]
                size: 40
                color: page.Theme.accent
            }
        }
    }
    Item { width: 1; height: 20 }
    Repeater {
        model: 3
        OnbReveal {
            required property int index
            width: page.bodyWidth
            height: row.height + 14
            delay: index * 200
            Row {
                id: row
                width: parent.width
                spacing: 10
                Rectangle {
                    width: 22
                    height: 22
                    radius: 11
                    color: page.Theme.accent
                    Text { anchors.centerIn: parent; text: "✓"; color: "white"; font.pixelSize: 13; font.bold: true }
                }
                Text {
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.benefit_" + page.known + "_" + (index + 1))
                    font.pixelSize: 16
                    color: page.Theme.textPrimary
                }
            }
        }
    }
    Item { width: 1; height: 12 }
    GlassCard {
        width: page.bodyWidth
        Row {
            width: page.bodyWidth - 32
            spacing: 10
            Text { text: "🎯"; font.pixelSize: 20 }
            Text {
                width: parent.width - 30
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.users_achieved_stat")
                font.pixelSize: 15
                color: page.Theme.textPrimary
            }
        }
    }
}
