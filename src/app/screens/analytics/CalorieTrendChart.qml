import QtQuick
import Nalvo

// The daily calories of the period as bars; a touched bar shows its
// calories and date until a touch lands beside every bar.
Item {
    id: chart
    property int period: 7
    // Screenshots: a bar shown as touched.
    property int previewTouchedIndex: -1
    readonly property alias figures: calories

    implicitHeight: calories.isEmpty ? 250 : 240

    CalorieTrendChartState {
        id: calories
        meals: MealsController
        period: chart.period
        Component.onCompleted: if (chart.previewTouchedIndex >= 0) touchedIndex = chart.previewTouchedIndex
    }

    Column {
        visible: calories.isEmpty
        anchors.centerIn: parent
        width: parent.width
        spacing: 8
        KitEmoji {
            anchors.horizontalCenter: parent.horizontalCenter
            emoji: "📊"
            size: 40
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Body
            color: chart.Theme.textSecondary
            text: Tr.t("analytics.noDataToShow")
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: Tr.t("analytics.addMealsToSeeAnalytics")
            wrapMode: Text.Wrap
        }
    }

    BarChart {
        visible: !calories.isEmpty
        anchors.fill: parent
        values: calories.values
        scaleTop: calories.top
        backgroundTop: calories.maxValue
        gridStep: calories.step
        touchedIndex: calories.touchedIndex
        xLabels: calories.xLabels
        touchAction: function (index) { calories.touchedIndex = index }
        tooltipText: function (index) { return calories.tooltipText(index) }
        valueText: function (value) { return calories.axisText(value) }
    }
}
