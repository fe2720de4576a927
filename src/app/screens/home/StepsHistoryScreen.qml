import QtQuick
import QtQuick.Layouts
import Nalvo

// The steps of the last 7, 30 or 90 days: figures, a chart against the goal
// and the day-by-day list, today first.
NalvoPageScaffold {
    id: page
    objectName: "stepsHistoryScreen"
    title: Tr.t("health.stepsHistory")
    // Screenshots: this period instead of 7 days.
    property int previewPeriod: 0

    StepsHistoryScreenState {
        id: history
        fitness: FitnessController
        user: UserController
        language: LanguageController
        Component.onCompleted: if (page.previewPeriod > 0) period = page.previewPeriod
    }

    Column {
        width: parent.width
        spacing: 16

        NalvoSegmentedControl {
            objectName: "historyPeriod"
            width: parent.width
            options: history.periodOptions
            selected: history.period
            changeAction: function (days) { history.period = days }
        }

        Row {
            visible: history.authorized
            width: parent.width
            spacing: 12
            Repeater {
                model: [{ emoji: "📊", value: history.averageText, label: Tr.t("health.averageSteps"), color: "#1E88E5" },
                        { emoji: "🎯", value: history.goalDaysText, label: Tr.t("health.goalDays"), color: "#43A047" }]
                delegate: AppCard {
                    id: statCard
                    required property var modelData
                    width: (page.width - 32 - 12) / 2
                    implicitHeight: statColumn.implicitHeight + 2 * padding
                    Column {
                        id: statColumn
                        width: parent.width
                        spacing: 4
                        Text { text: statCard.modelData.emoji; font.pixelSize: 22 }
                        AppText { kind: Kit.Title; text: statCard.modelData.value; color: statCard.modelData.color }
                        AppText { width: parent.width; kind: Kit.Caption; text: statCard.modelData.label; wrapMode: Text.Wrap }
                    }
                }
            }
        }

        AppCard {
            objectName: "stepsChartCard"
            visible: history.authorized
            width: parent.width
            implicitHeight: chartColumn.implicitHeight + 2 * padding
            Column {
                id: chartColumn
                width: parent.width
                spacing: 12
                RowLayout {
                    width: parent.width
                    AppText { Layout.fillWidth: true; text: Tr.t("health.stepsChart"); font.weight: Font.DemiBold }
                    Rectangle { width: 14; height: 3; radius: 1.5; color: page.Theme.warning }
                    AppText { kind: Kit.Caption; text: Tr.t("health.goal", { steps: history.goalText }) }
                }
                LineChart {
                    objectName: "stepsHistoryChart"
                    width: parent.width
                    height: 200
                    // The chart reads left to right, oldest day first, in both languages.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    series: history.series
                    xMin: 0
                    xMax: Math.max(1, history.period - 1)
                    yMin: 0
                    yMax: history.ceiling
                    gridDivisions: 5
                    compactValues: true
                    xLabels: history.xLabels
                    touchSeries: 1
                    tooltipText: function (index) { return history.tooltip(index) }
                }
            }
        }

        AppCard {
            objectName: "dailyBreakdown"
            visible: history.authorized
            width: parent.width
            implicitHeight: dayColumn.implicitHeight + 2 * padding
            Column {
                id: dayColumn
                width: parent.width
                spacing: 10
                AppText { text: Tr.t("health.dailyBreakdown"); font.weight: Font.DemiBold }
                Repeater {
                    model: history.rows
                    delegate: RowLayout {
                        id: dayRow
                        required property var row
                        width: dayColumn.width
                        spacing: 8
                        Column {
                            Layout.preferredWidth: 64
                            AppText {
                                width: parent.width
                                kind: dayRow.row.today ? Kit.Body : Kit.Caption
                                font.weight: dayRow.row.today ? Font.Bold : Font.Normal
                                text: dayRow.row.name
                                elide: Text.ElideRight
                            }
                            AppText { kind: Kit.Caption; text: dayRow.row.date }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            height: 24
                            radius: 12
                            color: page.Theme.track
                            // Anchored so that it fills from the start edge, as the count
                            // mirrors to the end edge.
                            Rectangle {
                                objectName: "stepsFill"
                                anchors.left: parent.left
                                width: parent.width * dayRow.row.fraction
                                height: parent.height
                                radius: 12
                                color: dayRow.row.reached ? "#43A047" : "#42A5F5"
                            }
                            AppText {
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                kind: Kit.Caption
                                text: dayRow.row.count
                                color: dayRow.row.empty ? page.Theme.textSecondary
                                       : dayRow.row.fraction > 0.85 ? "white" : page.Theme.textPrimary
                            }
                        }
                        Text {
                            Layout.preferredWidth: 22
                            text: dayRow.row.reached ? "🎯" : ""
                            font.pixelSize: 16
                        }
                    }
                }
            }
        }
    }
}
