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

    // The period of what stands below the view. A section's subtitle and
    // chart below it take a new period once the frame that shows the switch
    // is drawn, so that frame only lays out and draws what the user sees;
    // scrolled into view, they take it at once. Those above the view follow
    // at once too: a new height there would move what is shown.
    property int settledPeriod: screen.period
    function settle() { page.settledPeriod = screen.period }
    // The period for what starts `top` below a section's top.
    function periodAt(section: Item, top: real): int {
        return column.y + section.y + top - scroller.contentY < scroller.height ? screen.period : page.settledPeriod
    }

    AnalyticsScreenState {
        id: screen
        meals: MealsController
        user: UserController
        fitness: FitnessController
        // Hidden, the chart has nothing to show: it follows with the others.
        stepsPeriod: stepsVisible ? page.periodAt(stepsSection, stepsSection.bodyTop) : page.settledPeriod
        Component.onCompleted: {
            if (page.previewPeriod > 0) period = page.previewPeriod
            page.settle()
        }
        onPeriodChanged: {
            const window = page.Window.window
            if (window) window.update()
            else page.settle()
        }
    }
    // Out of the frame's swap, whose handlers run before the window's other
    // receivers.
    Timer {
        id: settleSoon
        interval: 0
        onTriggered: page.settle()
    }
    Connections {
        target: page.settledPeriod !== screen.period ? page.Window.window : null
        function onFrameSwapped() { settleSoon.start() }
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
                    objectName: "averageCaloriesTile"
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
                id: calorieSection
                readonly property int period: page.periodAt(calorieSection, calorieSection.bodyTop)
                width: parent.width
                emoji: "🍽️"
                title: Tr.t("analytics.caloriesTrend")
                subtitle: screen.labelOf(page.periodAt(calorieSection, calorieSection.verticalPadding))
                body: CalorieTrendChart {
                    objectName: "calorieChart"
                    width: parent.width
                    height: implicitHeight
                    period: calorieSection.period
                    previewTouchedIndex: page.previewTouchedBar
                }
            }

            AnalyticsSectionCard {
                id: stepsSection
                objectName: "stepsSection"
                visible: screen.stepsVisible
                width: parent.width
                emoji: "👟"
                title: Tr.t("analytics.dailySteps")
                subtitle: screen.labelOf(page.periodAt(stepsSection, stepsSection.verticalPadding))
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
                id: weightSection
                objectName: "weightSection"
                readonly property int period: page.periodAt(weightSection, weightSection.bodyTop)
                width: parent.width
                emoji: "⚖️"
                title: Tr.t("analytics.weightChange")
                subtitle: screen.labelOf(page.periodAt(weightSection, weightSection.verticalPadding))
                openAction: function () { screen.openWeightRecords() }
                body: WeightTrendChart {
                    objectName: "weightChart"
                    width: parent.width
                    height: implicitHeight
                    period: weightSection.period
                }
            }

            AnalyticsSectionCard {
                id: macroSection
                objectName: "macroSection"
                readonly property int period: page.periodAt(macroSection, macroSection.bodyTop)
                width: parent.width
                emoji: "🥗"
                title: Tr.t("analytics.macroDistribution")
                subtitle: screen.labelOf(page.periodAt(macroSection, macroSection.verticalPadding))
                body: MacroDistributionChart {
                    objectName: "macroChart"
                    width: parent.width
                    height: implicitHeight
                    period: macroSection.period
                    previewTouchedIndex: page.previewTouchedSection
                }
            }
        }
    }
}
