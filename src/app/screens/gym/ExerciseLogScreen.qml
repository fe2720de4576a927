import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Logging one planned exercise on one date: media, a tip, the plan's
// targets and cues, the sets, a note and how hard it felt; Save stores it
// and closes the page.
NalvoPageScaffold {
    id: page
    property var planId
    property string date
    property var planExercise
    property var exercise
    readonly property alias logState: log

    title: log.title
    appBarTrailing: ExerciseLangToggle {}

    ExerciseLogScreenState {
        id: log
        plans: WorkoutPlansController
        sessions: ExerciseSessionController
        language: LanguageController
        settings: SettingsController
        routeId: page.routeId
        planId: page.planId
        date: page.date
        planExercise: page.planExercise
        exercise: page.exercise
    }

    bottomView: PrimaryButton {
        objectName: "saveButton"
        implicitHeight: 52
        icon: "✓"
        label: Tr.t("gym.save_log")
        pressAction: function () {
            // A value being typed is part of what is saved.
            log.save()
        }
    }

    // A tap outside the inputs ends the typing (and commits it).
    MouseArea {
        width: parent.width
        height: content.height
        onClicked: page.forceActiveFocus()
    }

    Column {
        id: content
        width: parent.width
        spacing: 14

        ExerciseMediaCard {
            width: parent.width
            exercise: log.exercise
        }

        // A day still to come can be read, not logged.
        Rectangle {
            objectName: "futureDayNote"
            visible: log.futureDay
            width: parent.width
            height: futureNote.implicitHeight + 20
            radius: 14
            color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.10)
            RowLayout {
                id: futureNote
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                KitEmoji { emoji: "📅"; size: 18; Layout.alignment: Qt.AlignTop }
                AppText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("gym.log_future_day")
                }
            }
        }

        // Safety tip.
        Rectangle {
            width: parent.width
            height: tip.implicitHeight + 20
            radius: 14
            color: Qt.rgba(page.Theme.warning.r, page.Theme.warning.g, page.Theme.warning.b, 0.12)
            RowLayout {
                id: tip
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                KitEmoji { emoji: "💡"; size: 18; Layout.alignment: Qt.AlignTop }
                AppText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("gym.safety_tip")
                }
            }
        }

        // The plan's targets.
        AppCard {
            width: parent.width
            padding: 12
            Row {
                id: tiles
                width: parent.width
                readonly property bool hasWeight: log.weightTargetText !== ""
                readonly property real tileWidth: (width - (hasWeight ? 2 : 1)) / (hasWeight ? 3 : 2)
                PrescriptionTile { width: tiles.tileWidth; label: Tr.t("gym.target"); value: log.targetText }
                Rectangle { visible: tiles.hasWeight; width: 1; height: 36; anchors.verticalCenter: parent.verticalCenter; color: page.Theme.divider }
                PrescriptionTile { visible: tiles.hasWeight; width: tiles.tileWidth; label: Tr.t("gym.weight"); value: log.weightTargetText }
                Rectangle { width: 1; height: 36; anchors.verticalCenter: parent.verticalCenter; color: page.Theme.divider }
                PrescriptionTile { width: tiles.tileWidth; label: Tr.t("gym.rest"); value: log.restText }
            }
        }

        // Cues.
        AppText {
            width: parent.width
            visible: log.cues.length > 0
            kind: Kit.Section
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("gym.cues")
        }
        AppCard {
            visible: log.cues.length > 0
            width: parent.width
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: log.cues
                    delegate: RowLayout {
                        required property string modelData
                        width: parent.width
                        spacing: 10
                        Rectangle { width: 6; height: 6; radius: 3; color: page.Theme.accent; Layout.alignment: Qt.AlignVCenter }
                        AppText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: modelData
                        }
                    }
                }
            }
        }

        // Sets.
        RowLayout {
            width: parent.width
            AppText { Layout.fillWidth: true; kind: Kit.Section; text: Tr.t("gym.sets"); horizontalAlignment: Text.AlignLeft }
            AppText { kind: Kit.Caption; text: Tr.t("gym.sets_count", { n: log.setCount }) }
        }
        Repeater {
            model: log.sets
            delegate: ExerciseSetCard {
                required property var row
                required property string key
                objectName: "setCard_" + row.position
                width: parent.width
                position: row.position
                reps: row.reps
                weightText: row.weightText
                showWeight: !log.bodyweight
                stepRepsAction: function (direction) { log.stepReps(key, direction) }
                stepWeightAction: function (direction) { log.stepWeight(key, direction) }
                typeRepsAction: function (text) { log.typeReps(key, text) }
                typeWeightAction: function (text) { log.typeWeight(key, text) }
                draftAction: function (field, text) { log.draft(key, field, text) }
                duplicateAction: function () { log.duplicate(key) }
                removeAction: function () { log.remove(key) }
            }
        }
        PressableScale {
            width: parent.width
            height: 48
            implicitWidth: 358
            implicitHeight: 48
            tapAction: function () { log.addSet() }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: "transparent"
                border.color: page.Theme.accent
                border.width: 1
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "plus"; size: 18; color: page.Theme.accent }
                AppText { anchors.verticalCenter: parent.verticalCenter; color: page.Theme.accent; font.weight: Font.DemiBold; text: Tr.t("gym.add_set") }
            }
        }

        // Notes.
        AppText { width: parent.width; kind: Kit.Section; horizontalAlignment: Text.AlignLeft; text: Tr.t("gym.notes") }
        AppText {
            width: parent.width
            kind: Kit.Caption
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("gym.notes_hint")
        }
        Rectangle {
            width: parent.width
            height: 96
            radius: 14
            color: page.Theme.inputFill
            border.color: page.Theme.border
            border.width: 0.8
            TextArea {
                id: noteField
                anchors.fill: parent
                anchors.margins: 4
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("gym.exercise_note")
                placeholderTextColor: page.Theme.textSecondary
                color: page.Theme.textPrimary
                background: null
                horizontalAlignment: Tr.lang === "ar" ? Text.AlignRight : Text.AlignLeft
                LayoutMirroring.enabled: false
                text: log.note
                onTextChanged: if (text !== log.note) log.note = text
            }
        }

        // Difficulty.
        AppText { width: parent.width; kind: Kit.Section; horizontalAlignment: Text.AlignLeft; text: Tr.t("gym.difficulty_title") }
        AppText {
            width: parent.width
            kind: Kit.Caption
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("gym.difficulty_hint")
        }
        RowLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: [{ value: "easy", key: "gym.difficulty_easy", emoji: "😌", tone: "#22C55E" },
                        { value: "medium", key: "gym.difficulty_medium", emoji: "😅", tone: "#F59E0B" },
                        { value: "hard", key: "gym.difficulty_hard", emoji: "🥵", tone: "#EF4444" }]
                delegate: DifficultyChip {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Tr.t(modelData.key)
                    emoji: modelData.emoji
                    tone: modelData.tone
                    selected: log.difficulty === modelData.value
                    tapAction: function () { log.chooseDifficulty(modelData.value) }
                }
            }
        }
        Item { width: 1; height: 8 }
    }
}
