import QtQuick
import QtQuick.Layouts
import Nalvo

// One day of the active plan: a progress card and a row per exercise; a row
// opens the exercise's log for this day.
NalvoPageScaffold {
    id: page
    property string planId
    property string date

    title: day.title

    WorkoutDayScreenState {
        id: day
        plans: WorkoutPlansController
        sessions: ExerciseSessionController
        language: LanguageController
        settings: SettingsController
        planId: page.planId
        date: page.date
    }

    Column {
        width: parent.width
        spacing: 12

        // Nothing scheduled.
        Column {
            width: parent.width
            visible: day.isEmpty
            topPadding: 120
            spacing: 12
            KitEmoji {
                anchors.horizontalCenter: parent.horizontalCenter
                emoji: "🗓️"
                size: 40
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: page.Theme.textSecondary
                text: Tr.t("gym.nothing_scheduled")
            }
        }

        AppCard {
            width: parent.width
            visible: !day.isEmpty
            Column {
                width: parent.width
                spacing: 10
                RowLayout {
                    width: parent.width
                    AppText {
                        Layout.fillWidth: true
                        font.weight: Font.DemiBold
                        text: Tr.t("gym.day_progress", { completed: day.completed, total: day.total })
                    }
                    AppText {
                        font.weight: Font.Bold
                        color: page.Theme.accent
                        text: day.percent + "%"
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 6
                    radius: 3
                    color: page.Theme.track
                    Rectangle {
                        anchors.left: parent.left // mirrored: fills from the reading side
                        width: parent.width * day.fraction
                        height: parent.height
                        radius: 3
                        color: page.Theme.accent
                    }
                }
            }
        }

        Repeater {
            model: day.rows
            delegate: WorkoutExerciseRow {
                required property var row
                required property string key
                width: parent.width
                name: row.name
                imgLink: row.imgLink
                prescription: row.prescription
                done: row.done
                loggedSets: row.loggedSets
                setsText: row.setsText
                tapAction: row.canOpen ? function () { day.openRow(key) } : null
            }
        }
    }
}
