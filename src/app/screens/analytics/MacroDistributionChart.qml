import QtQuick
import Nalvo

// The shares of energy from protein, carbohydrates and fat as a ring, the
// average grams per day beside it and the daily averages under it.
Item {
    id: chart
    property int period: 7
    // Screenshots: a section shown as touched.
    property int previewTouchedIndex: -1
    readonly property alias figures: macros

    implicitHeight: macros.hasData ? content.implicitHeight : 240

    MacroDistributionChartState {
        id: macros
        meals: MealsController
        period: chart.period
        Component.onCompleted: if (chart.previewTouchedIndex >= 0) touchedIndex = chart.previewTouchedIndex
    }

    Column {
        visible: !macros.hasData
        anchors.centerIn: parent
        width: parent.width
        spacing: 8
        KitEmoji {
            anchors.horizontalCenter: parent.horizontalCenter
            emoji: "🥧"
            size: 40
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Body
            color: chart.Theme.textSecondary
            text: Tr.t("analytics.noDistributionData")
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: Tr.t("analytics.addMealsToSeeMacros")
            wrapMode: Text.Wrap
        }
    }

    Column {
        id: content
        visible: macros.hasData
        width: parent.width
        spacing: 16
        Row {
            width: parent.width
            height: 240
            PieChart {
                width: parent.width * 3 / 5
                height: parent.height
                values: macros.shares
                colors: macros.colors
                titles: macros.titles
                touchedIndex: macros.touchedIndex
                touchAction: function (index) { macros.touchedIndex = index }
            }
            Column {
                width: parent.width * 2 / 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                // Counted models: new figures update the rows in place.
                Repeater {
                    model: 3
                    delegate: Row {
                        id: legendRow
                        required property int index
                        readonly property var modelData: macros.legend[index]
                        width: parent.width
                        spacing: 8
                        Rectangle {
                            y: 4
                            width: 12
                            height: 12
                            radius: 6
                            color: legendRow.modelData.color
                        }
                        Column {
                            AppText {
                                kind: Kit.Body
                                font.pixelSize: 14
                                text: Tr.t(legendRow.modelData.nameKey)
                            }
                            AppText {
                                kind: Kit.Caption
                                text: legendRow.modelData.grams
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: box.implicitHeight + 24
            radius: 12
            color: chart.Theme.surfaceRaised
            Column {
                id: box
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                AppText {
                    width: parent.width
                    kind: Kit.Section
                    text: Tr.t("analytics.dailyAverage")
                }
                Row {
                    width: parent.width
                    Repeater {
                        model: 4
                        delegate: Column {
                            id: average
                            required property int index
                            readonly property var modelData: macros.averages[index]
                            width: box.width / 4
                            spacing: 2
                            AppText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                kind: Kit.Caption
                                font.weight: Font.Bold
                                color: average.modelData.color
                                text: Tr.t(average.modelData.labelKey)
                                elide: Text.ElideRight
                            }
                            AppText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                kind: Kit.Value
                                text: average.modelData.value
                            }
                            AppText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                kind: Kit.Caption
                                text: Tr.t(average.modelData.unitKey)
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
