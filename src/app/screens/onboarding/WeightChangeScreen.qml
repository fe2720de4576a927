import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property int currentWeight: 70
    property int targetWeight: 70
    readonly property bool losing: targetWeight < currentWeight
    progress: 0.52
    title: " "
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { Onb.onbTo("WeightSpeedScreen", { currentWeight: page.currentWeight, targetWeight: page.targetWeight }) }

    Item { width: 1; height: 40 }
    OnbReveal {
        width: page.bodyWidth
        height: message.implicitHeight + 24
        Text {
            id: message
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            text: Tr.t(page.losing ? "onboarding.lose_prefix" : "onboarding.gain_prefix")
                  + "<font color=\"" + page.Theme.accent + "\">" + Math.abs(page.currentWeight - page.targetWeight) + "</font>"
                  + Tr.t("onboarding.realistic_goal").replace("\n", "<br>")
            font.pixelSize: 32
            font.weight: Font.ExtraBold
            lineHeight: 1.3
            color: page.Theme.textPrimary
        }
    }
    OnbReveal {
        delay: 120
        width: page.bodyWidth
        height: stat.implicitHeight
        Text {
            id: stat
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Tr.t("onboarding.users_change_stat")
            font.pixelSize: 16
            color: page.Theme.textSecondary
        }
    }
}
