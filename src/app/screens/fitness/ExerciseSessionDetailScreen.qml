import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// A logged lift: picture, sets, calories, volume and muscles; Edit changes
// the sets, Save Changes stores them, Delete removes the session.
NalvoPageScaffold {
    id: page
    property var session
    property int calories
    readonly property alias detail: detailState

    title: detailState.title
    // The screen's own chip for exercise names: filled while they are in English.
    appBarTrailing: Rectangle {
        id: langChip
        objectName: "nameLanguageChip"
        readonly property bool english: SettingsController.showExerciseEnglishNames
        implicitWidth: Math.max(44, langLabel.implicitWidth + 24)
        implicitHeight: 32
        radius: height / 2
        color: langChip.english ? page.Theme.textPrimary : "transparent"
        border.width: 1
        border.color: langChip.english ? page.Theme.textPrimary : page.Theme.border
        AppText {
            id: langLabel
            anchors.centerIn: parent
            font.weight: Font.Bold
            color: langChip.english ? page.Theme.background : page.Theme.textSecondary
            text: langChip.english ? "EN" : Tr.t("fitness.langArabicShort")
        }
        MouseArea {
            anchors.fill: parent
            onClicked: SettingsController.setExerciseEnglishNames(!langChip.english)
        }
    }

    ExerciseSessionDetailScreenState {
        id: detailState
        settings: SettingsController
        plans: WorkoutPlansController
        fitness: FitnessController
        sessions: ExerciseSessionController
        routeId: page.routeId
        calories: page.calories
        session: page.session
    }

    bottomView: RowLayout {
        spacing: 12
        implicitHeight: 52
        TrainingButton {
            objectName: detailState.editing ? "cancelEdit" : "deleteSession"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            outlined: true
            danger: !detailState.editing
            text: detailState.editing ? Tr.t("common.cancel") : "🗑 " + Tr.t("common.delete")
            onClicked: detailState.editing ? detailState.cancelEdit() : detailState.confirmDelete()
        }
        TrainingButton {
            objectName: detailState.editing ? "saveSession" : "editSession"
            Layout.fillWidth: true
            Layout.preferredWidth: detailState.editing ? 2 : 1
            fill: detailState.editing ? Qt.color("#10B981") : page.Theme.textPrimary
            enabled: !detailState.saving
            text: detailState.saving ? Tr.t("fitness.saving")
                  : detailState.editing ? "✓ " + Tr.t("fitness.saveChanges") : "✎ " + Tr.t("fitness.edit")
            onClicked: detailState.editing ? detailState.save() : detailState.startEdit()
        }
    }

    Column {
        id: content
        width: parent.width
        spacing: 14

        RowLayout {
            width: parent.width
            spacing: 8
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: detailState.isTimeBased ? Tr.t("fitness.timeBasedExercise") : Tr.t("fitness.repBasedExercise")
                font.pixelSize: 13
                color: page.Theme.textSecondary
            }
            TrainingChip {
                visible: detailState.editing
                text: Tr.t("fitness.edit")
            }
        }

        ExerciseMediaCard {
            id: media
            visible: detailState.hasExercise && media.imgLink !== ""
            width: parent.width
            exercise: detailState.exercise
        }

        RowLayout {
            width: parent.width
            spacing: 10
            Repeater {
                model: detailState.isTimeBased ? 2 : 3
                delegate: Rectangle {
                    id: stat
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredHeight: 84
                    radius: 14
                    color: page.Theme.surface
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: ["💪", "🔥", "⚡"][stat.index] + " "
                                  + [detailState.setCount, detailState.calories, detailState.totalVolume][stat.index]
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: page.Theme.textPrimary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Tr.t(["fitness.sets", "fitness.calories", "fitness.volumeKg"][stat.index])
                            font.pixelSize: 12
                            color: page.Theme.textSecondary
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: info.implicitHeight + 24
            radius: 14
            color: page.Theme.surface
            Column {
                id: info
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                TrainingChip {
                    visible: detailState.workoutTitle !== ""
                    text: detailState.workoutTitle
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: "📅 " + detailState.dateText
                    font.pixelSize: 14
                    color: page.Theme.textPrimary
                }
                Flow {
                    visible: detailState.hasExercise
                    width: parent.width
                    spacing: 6
                    TrainingChip { visible: detailState.primaryMuscle !== ""; text: detailState.primaryMuscle }
                    TrainingChip { visible: detailState.equipment !== ""; text: detailState.equipment }
                }
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("fitness.theSets")
            font.pixelSize: 18
            font.weight: Font.Bold
            color: page.Theme.textPrimary
        }

        Repeater {
            model: detailState.sets
            delegate: Item {
                id: setRow
                objectName: "setCard"
                required property int reps
                required property real weight
                required property string time
                required property string weightText
                required property int index
                width: content.width
                height: setCard.height

                Rectangle {
                    visible: setCard.x !== 0
                    anchors.fill: parent
                    radius: 12
                    color: "#EF4444"
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        text: "🗑 " + Tr.t("common.delete")
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                Rectangle {
                    id: setCard
                    width: parent.width
                    height: setBody.implicitHeight + 20
                    radius: 12
                    color: page.Theme.surface
                    Behavior on x { NumberAnimation { duration: 150 } }
                    MouseArea {
                        anchors.fill: parent
                        enabled: detailState.editing
                        drag.target: setCard
                        drag.axis: Drag.XAxis
                        drag.minimumX: setRow.LayoutMirroring.enabled ? 0 : -setRow.width
                        drag.maximumX: setRow.LayoutMirroring.enabled ? setRow.width : 0
                        onReleased: {
                            const far = Math.abs(setCard.x) > setRow.width / 3
                            setCard.x = 0
                            if (far) detailState.removeSet(setRow.index)
                        }
                    }
                    RowLayout {
                        id: setBody
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: 10
                        Rectangle {
                            Layout.preferredWidth: 30
                            Layout.preferredHeight: 30
                            radius: 15
                            color: page.Theme.background
                            Text {
                                anchors.centerIn: parent
                                text: String(setRow.index + 1)
                                font.weight: Font.Bold
                                color: page.Theme.textPrimary
                            }
                        }
                        Text {
                            visible: !detailState.editing
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: detailState.isTimeBased
                                  ? "⏲ " + setRow.time + " " + Tr.t("fitness.secondsAbbr")
                                  : "🔁 " + setRow.reps + " " + Tr.t("fitness.reps") + "    🏋 "
                                    + setRow.weightText + " " + Tr.t("fitness.kgAbbr")
                            font.pixelSize: 15
                            color: page.Theme.textPrimary
                        }
                        // The two steppers share the row equally.
                        SessionSetStepper {
                            visible: detailState.editing
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: detailState.isTimeBased ? Tr.t("fitness.time") : Tr.t("fitness.repetitions")
                            value: detailState.isTimeBased ? setRow.time : String(setRow.reps)
                            stepAction: dir => detailState.isTimeBased ? detailState.stepTime(setRow.index, dir)
                                                                      : detailState.stepReps(setRow.index, dir)
                        }
                        SessionSetStepper {
                            visible: detailState.editing && !detailState.isTimeBased
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: Tr.t("fitness.weightKg")
                            value: setRow.weight > 0 ? setRow.weightText : "--"
                            muted: setRow.weight <= 0
                            stepAction: dir => detailState.stepWeight(setRow.index, dir)
                        }
                    }
                }
            }
        }

        TrainingButton {
            objectName: "addSet"
            visible: detailState.editing
            width: parent.width
            outlined: true
            text: "+ " + Tr.t("fitness.addSet")
            onClicked: detailState.addSet()
        }

        Column {
            visible: detailState.muscleLabels.length > 0
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("fitness.targetMuscles")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: detailState.muscleLabels
                    delegate: TrainingChip {
                        required property string modelData
                        text: modelData
                    }
                }
            }
        }
    }
}
