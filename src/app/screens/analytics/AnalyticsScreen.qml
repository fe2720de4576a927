import QtQuick
import QtQuick.Layouts
import Nalvo

// The analytics tab: the period, the hero figures, the BMI card and the
// calories, steps, weight and macro sections. The main navigation builds it
// anew on every visit, so the period starts at 7 days each time.
Rectangle {
    id: page
    objectName: "analyticsScreen"
    color: page.Theme.background
    // Screenshots: a bar or pie section shown as touched.
    property int previewTouchedBar: -1
    property int previewTouchedSection: -1
    // Screenshots: scrolled this far (to the end at most) once laid out.
    property real previewContentY: 0
    // Screenshots: this period instead of 7 days.
    property int previewPeriod: 0

    AnalyticsScreenState {
        id: screen
        meals: MealsController
        user: UserController
        fitness: FitnessController
        Component.onCompleted: if (page.previewPeriod > 0) period = page.previewPeriod
    }

    Flickable {
        id: scroller
        objectName: "analyticsScroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16 + 120
        boundsBehavior: Flickable.StopAtBounds
        onContentHeightChanged: if (page.previewContentY > 0) contentY = Math.max(0, Math.min(page.previewContentY, contentHeight - height))

        Column {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 16

            RowLayout {
                width: parent.width
                spacing: 12
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        width: parent.width
                        kind: Kit.ScreenTitle
                        text: Tr.t("analytics.title")
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        kind: Kit.Caption
                        text: Tr.t("analytics.subtitle")
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                ProfileAvatarButton {}
            }

            NalvoSegmentedControl {
                objectName: "periodControl"
                width: parent.width
                options: screen.periodOptions
                selected: screen.period
                changeAction: function (days) { screen.period = days }
            }

            Row {
                id: heroes
                width: parent.width
                spacing: 10
                readonly property real tileWidth: (width - 2 * spacing) / 3
                readonly property real tileHeight: Math.max(calorieTile.implicitHeight, weightTile.implicitHeight,
                                                            streakTile.implicitHeight)
                AnalyticsHeroTile {
                    id: calorieTile
                    width: heroes.tileWidth
                    height: heroes.tileHeight
                    emoji: "🍽️"
                    tint: "#F59E0B"
                    value: screen.averageCaloriesText
                    unit: Tr.t("analytics.caloriePerDay")
                    label: Tr.t("analytics.averageCalories")
                }
                AnalyticsHeroTile {
                    id: weightTile
                    objectName: "weightTile"
                    width: heroes.tileWidth
                    height: heroes.tileHeight
                    emoji: "⚖️"
                    tint: page.Theme.accent
                    value: screen.weightText
                    unit: Tr.t("common.kg")
                    label: Tr.t("analytics.currentWeight")
                    tapAction: function () { screen.openWeightRecords() }
                }
                AnalyticsHeroTile {
                    id: streakTile
                    width: heroes.tileWidth
                    height: heroes.tileHeight
                    emoji: "🔥"
                    tint: "#EF4444"
                    value: screen.streakText
                    unit: Tr.t("analytics.consecutiveDays")
                    label: Tr.t("analytics.streak")
                }
            }

            BMIStatusCard {
                width: parent.width
            }

            AnalyticsSectionCard {
                width: parent.width
                emoji: "🍽️"
                title: Tr.t("analytics.caloriesTrend")
                subtitle: screen.currentLabel
                body: CalorieTrendChart {
                    objectName: "calorieChart"
                    width: parent.width
                    height: implicitHeight
                    period: screen.period
                    previewTouchedIndex: page.previewTouchedBar
                }
            }

            AnalyticsSectionCard {
                objectName: "stepsSection"
                visible: screen.stepsVisible
                width: parent.width
                emoji: "👟"
                title: Tr.t("analytics.dailySteps")
                subtitle: screen.currentLabel
                openAction: function () { screen.openStepsHistory() }
                body: LineChart {
                    width: parent.width
                    height: 120
                    series: screen.stepsSeries
                    xMin: 0
                    xMax: screen.stepsMaxX
                    yMin: 0
                    yMax: screen.stepsTop
                    gridDivisions: 3
                    valueLabels: false
                    leftReserved: 8
                    bottomReserved: 22
                    xLabels: screen.stepsLabels
                }
            }

            AnalyticsSectionCard {
                objectName: "weightSection"
                width: parent.width
                emoji: "⚖️"
                title: Tr.t("analytics.weightChange")
                subtitle: screen.currentLabel
                openAction: function () { screen.openWeightRecords() }
                body: WeightTrendChart {
                    objectName: "weightChart"
                    width: parent.width
                    height: implicitHeight
                    period: screen.period
                }
            }

            AnalyticsSectionCard {
                width: parent.width
                emoji: "🥗"
                title: Tr.t("analytics.macroDistribution")
                subtitle: screen.currentLabel
                body: MacroDistributionChart {
                    objectName: "macroChart"
                    width: parent.width
                    height: implicitHeight
                    period: screen.period
                    previewTouchedIndex: page.previewTouchedSection
                }
            }
        }
    }
}
