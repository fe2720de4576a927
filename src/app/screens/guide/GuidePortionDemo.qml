import QtQuick
import Nalvo

GuideDemoStage {
    id: demo
    height: 116
    period: 2600
    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text { anchors.verticalCenter: parent.verticalCenter; text: "🍝"; font.pixelSize: 30 }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - 30 - 34 - 30 - 40
            Text { text: "Pasta"; color: demo.Theme.textPrimary; font.pixelSize: 15; font.bold: true }
            Text { text: GuideDemoMath.portionKcal(demo.t) + " " + Tr.t("guide.demo.kcal"); color: demo.Theme.textSecondary; font.pixelSize: 13 }
        }
        GuidePortionButton { anchors.verticalCenter: parent.verticalCenter; icon: "minus"; highlighted: demo.t >= 0.5 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            horizontalAlignment: Text.AlignHCenter
            text: GuideDemoMath.portionFactor(demo.t).toFixed(1)
            color: demo.Theme.textPrimary
            font.pixelSize: 15
            font.bold: true
        }
        GuidePortionButton { anchors.verticalCenter: parent.verticalCenter; icon: "plus"; highlighted: demo.t < 0.5 }
    }
}
