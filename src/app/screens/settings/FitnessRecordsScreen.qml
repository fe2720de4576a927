import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The activity history: daily cards with deletion, and this week's
// statistics; the add button opens the manual workout entry.
NalvoPageScaffold {
    id: page
    title: Tr.t("settings.fitness_records_title")
    scrollable: false
    property int initialTab: 0

    FitnessRecordsScreenState {
        id: records
        activities: ActivityLogController
        input: MealInputHandler
    }

    floatingActionButton: RecordsAddButton {
        width: page.width - 32
        pressAction: function () { records.showAddWorkout() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        NalvoSegmentedControl {
            Layout.fillWidth: true
            Layout.topMargin: 8
            options: [{ label: Tr.t("settings.daily_records_tab"), value: 0 },
                      { label: Tr.t("settings.statistics_tab"), value: 1 }]
            selected: tabs.currentIndex
            changeAction: function (index) { tabs.currentIndex = index }
        }

        SwipeView {
            id: tabs
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Component.onCompleted: setCurrentIndex(page.initialTab)

            // Daily records. A tab out of sight is hidden: the software
            // renderer does not clip shapes (icons) to the swipe view.
            Item {
                visible: tabs.currentIndex === 0 || tabs.contentItem.moving // qmllint disable type
                FitnessEmptyState {
                    anchors.fill: parent
                    visible: !records.hasActivities
                    emoji: "🏃"
                    text: Tr.t("settings.no_fitness_records")
                }
                ListView {
                    anchors.fill: parent
                    visible: records.hasActivities
                    model: records.days
                    spacing: 12
                    footer: Item { width: 1; height: 120 }
                    delegate: FitnessDayCard {
                        required property var row
                        required property string key
                        width: ListView.view.width
                        day: row
                        deleteDayAction: function () { records.confirmDeleteDay(key) }
                        deleteActivityAction: function (id) { records.confirmDeleteActivity(id) }
                    }
                }
            }

            // Statistics.
            Item {
                visible: tabs.currentIndex === 1 || tabs.contentItem.moving // qmllint disable type
                FitnessEmptyState {
                    anchors.fill: parent
                    visible: !records.hasActivities
                    emoji: "📈"
                    text: Tr.t("settings.no_stats_data")
                }
                Flickable {
                    anchors.fill: parent
                    visible: records.hasActivities
                    contentHeight: statsColumn.height + 120
                    boundsBehavior: Flickable.StopAtBounds
                    Column {
                        id: statsColumn
                        width: parent.width
                        spacing: 16
                        RowLayout {
                            width: parent.width
                            spacing: 12
                            FitnessStatCard {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                emoji: "🔥"
                                label: Tr.t("settings.burned_calories_label")
                                value: records.weekCalories
                                unit: Tr.t("settings.calorie_unit")
                                tone: page.Theme.warning
                            }
                            FitnessStatCard {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                emoji: "⏱️"
                                label: Tr.t("settings.exercise_duration")
                                value: records.weekMinutes
                                unit: Tr.t("settings.minute_unit")
                                tone: page.Theme.accent
                            }
                        }
                        AppCard {
                            width: parent.width
                            Column {
                                width: statsColumn.width - 32
                                spacing: 14
                                AppText {
                                    width: parent.width
                                    kind: Kit.Section
                                    text: Tr.t("settings.activity_distribution")
                                }
                                Repeater {
                                    model: records.distribution
                                    delegate: Column {
                                        required property var row
                                        width: parent.width
                                        spacing: 6
                                        RowLayout {
                                            width: parent.width
                                            AppText {
                                                Layout.fillWidth: true
                                                text: row.label
                                            }
                                            AppText {
                                                text: row.percent + "%"
                                                font.weight: Font.DemiBold
                                            }
                                        }
                                        Rectangle {
                                            width: parent.width
                                            height: 8
                                            radius: 4
                                            color: page.Theme.surfaceRaised
                                            Rectangle {
                                                anchors.left: parent.left // mirrored: fills from the reading side
                                                width: parent.width * Math.min(1, row.percent / 100)
                                                height: 8
                                                radius: 4
                                                color: page.Theme.accent
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
