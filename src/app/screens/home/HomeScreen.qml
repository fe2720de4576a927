import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Nalvo

// The home tab: the dashboard of the day held in MealsController's selected
// date. Header, the 34-day strip, the calorie card with the three macro
// cards, and the meals / workouts / health switch with its views.
Rectangle {
    id: home
    objectName: "homeScreen"
    readonly property real sideMargin: 16
    color: home.Theme.background

    HomeScreenState {
        id: homeState
        user: UserController
        activities: ActivityLogController
        meals: MealsController
        fitness: FitnessController
        settings: SettingsController
        navigation: NavigationController
        guide: GuideController
        Component.onCompleted: start()
    }

    // Rows slid aside close when the page scrolls.
    QtObject {
        id: swipeBus
        signal closeAll()
    }

    property bool framed: false
    Connections {
        target: home.Window.window
        enabled: !home.framed
        function onFrameSwapped() {
            home.framed = true
            homeState.firstFrame()
        }
    }

    Flickable {
        id: scroll
        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: swipeBus.closeAll()

        Column {
            id: column
            width: scroll.width
            spacing: 0

            Item { width: 1; height: 16 }

            RowLayout {
                x: home.sideMargin
                width: parent.width - 2 * home.sideMargin
                height: 44
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("home.appName")
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    color: home.Theme.textPrimary
                    elide: Text.ElideRight
                }
                // The selected day's summary as a picture.
                PressableScale {
                    objectName: "shareDaySummary"
                    visible: homeState.shareAvailable
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    tapAction: function () { Nav.showSheet("qrc:/Nalvo/widgets/DaySummaryPreviewSheet.qml") }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: home.Theme.surface
                        Text {
                            anchors.centerIn: parent
                            text: "⇪"
                            font.pixelSize: 20
                            color: home.Theme.textPrimary
                        }
                    }
                }
                Rectangle {
                    objectName: "streakPill"
                    Layout.preferredHeight: 36
                    Layout.preferredWidth: streakRow.implicitWidth + 24
                    radius: 18
                    color: home.Theme.surface
                    border.width: 1
                    border.color: home.Theme.border
                    Row {
                        id: streakRow
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "🔥"
                            font.pixelSize: 16
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: homeState.streakText
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: home.Theme.textPrimary
                        }
                    }
                }
                ProfileAvatarButton {}
            }

            Item { width: 1; height: 8 }

            ListView {
                id: strip
                objectName: "dateStrip"
                x: 8
                width: parent.width - 16
                height: 80
                orientation: ListView.Horizontal
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Seven whole days across, and a scroll comes to rest on a
                // whole day, so no day name is cut at either edge.
                snapMode: ListView.SnapToItem
                model: homeState.dateStrip
                delegate: DateStripEntry {
                    width: strip.width / 7
                    selectAction: key => homeState.selectDay(key)
                }
                // Starts scrolled to its end, where today and the next three
                // days are; mirrored in right to left. A tab's page is made
                // before it is sized, and a place taken then is lost, so the
                // strip is placed again as its width and its days change,
                // until the user scrolls it.
                property bool scrolledByUser: false
                onMovementStarted: scrolledByUser = true
                // Placed after the change, once the days' widths follow the strip's.
                onWidthChanged: placeSoon.restart()
                onCountChanged: placeSoon.restart()
                Component.onCompleted: placeSoon.restart()
                Timer {
                    id: placeSoon
                    interval: 0
                    onTriggered: {
                        if (strip.scrolledByUser || strip.count === 0 || strip.width <= 0) return
                        strip.forceLayout()
                        strip.positionViewAtIndex(strip.count - 1, ListView.End)
                    }
                }
            }

            Item { width: 1; height: 8 }

            ListView {
                id: pager
                objectName: "homePager"
                x: home.sideMargin
                width: parent.width - 2 * home.sideMargin
                height: 295
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                boundsBehavior: Flickable.StopAtBounds
                interactive: count > 1
                model: 1
                Component.onCompleted: currentIndex = Math.max(0, Math.min(count - 1, homeState.initialPage))
                onCurrentIndexChanged: homeState.pageChanged(currentIndex)
                delegate: Column {
                    width: pager.width
                    height: pager.height
                    spacing: 16
                    CalorieCard {
                        width: parent.width
                        height: 129
                        remaining: homeState.remaining
                        eaten: homeState.eaten
                        ring: homeState.calorieRing
                        over: homeState.calorieOver
                    }
                    Item {
                        width: parent.width
                        height: 150
                        Repeater {
                            model: homeState.macros
                            delegate: MacroCard {
                                required property int index
                                dashboard: homeState
                                // Evenly spaced; in reading order.
                                x: {
                                    const gap = (parent.width - 3 * width) / 2
                                    const i = home.LayoutMirroring.enabled ? 2 - index : index
                                    return i * (width + gap)
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 8 }

            HomeSubTabs {
                id: subTabs
                objectName: "homeSubTabs"
                x: home.sideMargin
                width: parent.width - 2 * home.sideMargin
                selected: homeState.homeSubTab
                changeAction: value => homeState.chooseSubTab(value)
                Component.onCompleted: if (homeState.homeSubTabsKey) (homeState.homeSubTabsKey as GlobalKey).bind(subTabs)
            }

            Item { width: 1; height: 16 }

            // All three stay built; only the selected one shows.
            Item {
                x: home.sideMargin
                width: parent.width - 2 * home.sideMargin
                height: homeState.homeSubTab === 0 ? mealsTab.implicitHeight
                      : homeState.homeSubTab === 1 ? trainingTab.implicitHeight
                      : homeState.homeSubTab === 2 ? stepsTab.implicitHeight : 0
                RecordedMealsWidget {
                    id: mealsTab
                    width: parent.width
                    visible: homeState.homeSubTab === 0
                    swipeBus: swipeBus
                }
                TrainingWidget {
                    id: trainingTab
                    width: parent.width
                    visible: homeState.homeSubTab === 1
                    swipeBus: swipeBus
                }
                StepsWidget {
                    id: stepsTab
                    width: parent.width
                    visible: homeState.homeSubTab === 2
                }
            }

            // Keeps the last rows clear of the floating navigation bar.
            Item { width: 1; height: 24 + 110 }
        }
    }
}
