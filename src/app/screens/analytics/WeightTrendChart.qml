import QtQuick
import Nalvo

// The weighed days of the period as a line over its dashed trend, with the
// change and the average under it; without a weighed day, an invitation to
// log a weight.
Item {
    id: chart
    property int period: 7
    readonly property alias figures: weights

    implicitHeight: weights.hasPoints ? 150 + 16 + pills.implicitHeight : 250

    WeightTrendChartState {
        id: weights
        user: UserController
        weights: WeightLogController
        period: chart.period
    }

    Column {
        visible: !weights.hasPoints
        anchors.centerIn: parent
        width: parent.width
        spacing: 8
        KitEmoji {
            anchors.horizontalCenter: parent.horizontalCenter
            emoji: "⚖️"
            size: 40
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Body
            color: chart.Theme.textSecondary
            text: Tr.t("analytics.noWeightData")
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: Tr.t("analytics.logWeightToTrack")
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        PressableScale {
            objectName: "logWeightButton"
            anchors.horizontalCenter: parent.horizontalCenter
            tapAction: function () { MealInputHandler.showWeightInputDialog() }
            Rectangle {
                width: logRow.implicitWidth + 32
                height: 40
                radius: 20
                color: chart.Theme.textPrimary
                Row {
                    id: logRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus"
                        size: 16
                        color: chart.Theme.surface
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Body
                        font.weight: Font.Bold
                        color: chart.Theme.surface
                        text: Tr.t("analytics.logWeight")
                    }
                }
            }
        }
    }

    LineChart {
        id: line
        visible: weights.hasPoints
        width: parent.width
        height: 150
        series: weights.series
        xMin: weights.xMin
        xMax: weights.xMax
        yMin: weights.yMin
        yMax: weights.yMax
        gridStep: weights.gridStep
        xLabels: weights.xLabels
        leftReserved: 40
        bottomReserved: 22
        touchSeries: weights.series.length - 1
        tooltipText: function (index) { return weights.tooltipText(index) }
    }

    Row {
        id: pills
        visible: weights.hasPoints
        anchors.top: line.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        WeightStatPill {
            label: Tr.t("analytics.change")
            value: weights.changeText
            icon: weights.changeIcon
            tint: chart.Theme[weights.changeTone] !== undefined ? chart.Theme[weights.changeTone] : chart.Theme.accent
        }
        WeightStatPill {
            label: Tr.t("analytics.average")
            value: weights.averageText
            tint: chart.Theme.accent
        }
    }
}
