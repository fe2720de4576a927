import QtQuick
import QtQuick.Layouts
import Nalvo

// The home training tab: the plan banner, the selected day's totals and
// workouts (each slides towards the start to uncover Delete) and the switch
// that adds burned calories to the day's goal.
Item {
    id: tab
    objectName: "trainingTab"
    property QtObject swipeBus: null
    implicitHeight: column.implicitHeight

    TrainingWidgetState {
        id: training
        user: UserController
        activities: ActivityLogController
        meals: MealsController
        fitness: FitnessController
        plans: WorkoutPlansController
        navigation: NavigationController
        inputs: MealInputHandler
        sessions: ExerciseSessionController
    }

    Column {
        id: column
        width: parent.width
        spacing: 16

        Rectangle {
            objectName: "planBanner"
            visible: training.showBanner
            width: parent.width
            height: bannerRow.implicitHeight + 32
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#7C3AED" }
                GradientStop { position: 1; color: "#4F46E5" }
            }
            RowLayout {
                id: bannerRow
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                KitEmoji { emoji: "🏋️"; size: 28 }
                Column {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("fitness.startPlanNow")
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("fitness.smartPlansForYou")
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    text: tab.LayoutMirroring.enabled ? "‹" : "›"
                    color: "white"
                    font.pixelSize: 28
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: training.openPlans()
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("fitness.recordedWorkouts")
            font.pixelSize: 20
            font.weight: Font.Bold
            color: tab.Theme.textPrimary
        }

        Rectangle {
            objectName: "dayTotals"
            width: parent.width
            height: totalsRow.implicitHeight + 24
            radius: 12
            color: tab.Theme.surface
            RowLayout {
                id: totalsRow
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                KitEmoji { emoji: "🏋️"; size: 26 }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("fitness.dailyTotal")
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: tab.Theme.textPrimary
                    }
                    Text {
                        objectName: "dailySummary"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("fitness.dailySummary", { calories: String(training.totalCalories),
                                                             duration: String(training.totalMinutes),
                                                             count: String(training.count) })
                        font.pixelSize: 13
                        color: tab.Theme.textSecondary
                    }
                }
                Rectangle {
                    objectName: "addWorkout"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 10
                    color: tab.Theme.textPrimary
                    Text {
                        anchors.centerIn: parent
                        text: "+"
                        color: tab.Theme.background
                        font.pixelSize: 24
                        font.weight: Font.Bold
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: training.addWorkout()
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 10
            Repeater {
                model: training.items
                delegate: TrainingWorkoutItem {
                    width: column.width
                    swipeBus: tab.swipeBus
                    openAction: key => training.openItem(key)
                    deleteAction: key => training.confirmDelete(key)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: burnedRow.implicitHeight
            radius: 12
            color: tab.Theme.surface
            SettingsSwitchRow {
                id: burnedRow
                objectName: "burnedCaloriesSwitch"
                width: parent.width
                icon: "➕"
                title: Tr.t("fitness.burnedCalories")
                subtitle: Tr.t("fitness.burnedCaloriesDesc")
                value: training.includeBurnedCalories
                changeAction: on => training.includeBurnedCalories = on
            }
        }
    }
}
