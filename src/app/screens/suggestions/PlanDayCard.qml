import QtQuick
import QtQuick.Layouts
import Nalvo

// One plan day: weekday, date, title and status; a workout day lists its
// exercises with what is logged, and offers editing and swapping; a rest
// day still to come can be trained or swapped. Its own state (expanded,
// editing, working copy) is the section's, by the plan-day id: a card is
// made again whenever its day comes back into view.
Rectangle {
    id: card
    objectName: "planDay_" + (day.dayKey || "")
    property var day: ({})
    property PlanWorkoutSectionState section
    readonly property PlanDayEditorState editorState: section && day.key ? section.editorFor(day.key) : null
    readonly property bool editing: editorState !== null && editorState.editing
    readonly property bool expanded: editing || day.expanded === true
    readonly property color green: "#10B981"
    readonly property color amber: "#F59E0B"
    readonly property color red: "#EF4444"

    implicitHeight: body.implicitHeight + 28
    radius: 18
    color: card.Theme.surface
    border.width: day.allDone || day.late ? 1.2 : 0.8
    border.color: day.allDone ? Qt.rgba(green.r, green.g, green.b, 0.5) : day.late ? Qt.rgba(amber.r, amber.g, amber.b, 0.45) : card.Theme.border

    Column {
        id: body
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        // Header: the text column takes the width the chevron leaves, and
        // its own height, so a rest day (no chevron) keeps its lines.
        Item {
            id: header
            objectName: "dayHeader"
            width: parent.width
            height: Math.max(headerText.height, chevron.visible ? chevron.height : 0)
            TapHandler {
                enabled: card.day.workout === true && !card.editing
                onTapped: card.section.setExpanded(card.day.key, !card.expanded)
            }
            Column {
                id: headerText
                width: parent.width - (chevron.visible ? chevron.width + 8 : 0)
                spacing: 4
                Flow {
                    width: parent.width
                    spacing: 6
                    AppText {
                        objectName: "dayLine"
                        height: 20
                        verticalAlignment: Text.AlignVCenter
                        kind: Kit.Caption
                        text: card.day.line || ""
                    }
                    Rectangle {
                        visible: card.day.edited === true
                        width: editedText.implicitWidth + 12
                        height: 20
                        radius: 10
                        color: card.Theme.inputFill
                        AppText { id: editedText; anchors.centerIn: parent; kind: Kit.Caption; font.pixelSize: 11; text: Tr.t("gym.edited") }
                    }
                    Rectangle {
                        id: pill
                        readonly property color tone: card.day.status === "done" ? card.green
                            : card.day.status === "missed" ? card.red
                            : card.day.status === "inProgress" ? card.Theme.accent : card.Theme.textSecondary
                        readonly property bool muted: card.day.status === "planned" || card.day.status === "rest"
                        width: pillText.implicitWidth + 14
                        height: 20
                        radius: 10
                        color: muted ? card.Theme.inputFill : Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                        AppText { id: pillText; anchors.centerIn: parent; font.pixelSize: 11; font.weight: Font.DemiBold; color: pill.tone; text: card.day.pill || "" }
                    }
                }
                AppText {
                    objectName: "dayTitle"
                    width: parent.width
                    kind: Kit.Section
                    wrapMode: Text.Wrap
                    text: card.day.title || ""
                }
            }
            KitIcon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.day.workout === true && !card.editing
                name: "chevron"
                size: 20
                color: card.Theme.textSecondary
                rotation: card.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
        }

        // Read body: made while shown (a finished day's card opens closed).
        Loader {
            width: parent.width
            active: card.day.workout === true && card.expanded && !card.editing
            visible: active
            sourceComponent: Component {
                Column {
                    spacing: 10
                    Rectangle {
                        visible: card.day.late === true
                        width: parent.width
                        height: hint.implicitHeight + 16
                        radius: 10
                        color: Qt.rgba(card.amber.r, card.amber.g, card.amber.b, 0.10)
                        AppText {
                            id: hint
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 20
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            kind: Kit.Caption
                            color: card.amber
                            text: "🕒 " + Tr.t("gym.missed_hint")
                        }
                    }
                    Repeater {
                        model: card.day.exercises || []
                        delegate: WorkoutExerciseRow {
                            id: exerciseRow
                            required property var modelData
                            width: card.width - 28
                            name: modelData.name
                            imgLink: modelData.image
                            prescription: modelData.summary
                            done: modelData.state === "done"
                            loggedSets: modelData.state === "sets" ? 1 : 0
                            setsText: modelData.setsText
                            tapAction: modelData.known ? function () { card.section.openExercise(card.day.dayKey, exerciseRow.modelData.exerciseId) } : null
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        PlanActionChip {
                            objectName: "editExercises"
                            glyph: "⚙"
                            label: Tr.t("gym.edit_exercises")
                            tapAction: function () { card.editorState.enterEdit() }
                        }
                        PlanActionChip {
                            objectName: "swapDay"
                            visible: card.day.canSwap === true
                            glyph: "⇅"
                            label: Tr.t("gym.swap_day")
                            tapAction: function () { if (!card.day.busy) card.section.swapDay(card.day.dayKey) }
                        }
                    }
                }
            }
        }

        // Edit mode: made while editing.
        Loader {
            width: parent.width
            active: card.editing
            visible: active
            sourceComponent: Component {
                Column {
                    id: editMode
                    readonly property PlanDayEditorState editor: card.editorState
                    width: parent.width
                    spacing: 10
                    AppText {
                        width: parent.width
                        visible: editMode.editor.rows.count === 0
                        horizontalAlignment: Text.AlignHCenter
                        kind: Kit.Caption
                        text: Tr.t("gym.no_exercises_in_day")
                    }
                    Column {
                        id: editRows
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: editMode.editor.rows
                            delegate: Rectangle {
                                id: editRow
                                required property var row
                                required property int index
                                width: editRows.width
                                height: 60
                                radius: 12
                                color: card.Theme.inputFill
                                z: dragArea.drag.active ? 2 : 0
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 6
                                    anchors.rightMargin: 6
                                    spacing: 6
                                    Item {
                                        implicitWidth: 28
                                        implicitHeight: 40
                                        Text { anchors.centerIn: parent; text: "≡"; font.pixelSize: 20; color: card.Theme.textSecondary }
                                        MouseArea {
                                            id: dragArea
                                            anchors.fill: parent
                                            drag.target: editRow
                                            drag.axis: Drag.YAxis
                                            onReleased: {
                                                const target = Math.max(0, Math.min(editMode.editor.rows.count - 1, Math.round(editRow.y / (editRow.height + editRows.spacing))))
                                                editMode.editor.moveRow(editRow.index, target > editRow.index ? target + 1 : target)
                                                editRow.y = editRow.index * (editRow.height + editRows.spacing)
                                            }
                                        }
                                    }
                                    Column {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        TapHandler { onTapped: editMode.editor.editTargets(editRow.index) }
                                        AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; maximumLineCount: 1; elide: Text.ElideRight; text: editRow.row.name }
                                        AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; kind: Kit.Caption; maximumLineCount: 1; elide: Text.ElideRight; text: editRow.row.summary + "  ✎" }
                                    }
                                    PressableScale {
                                        implicitWidth: 36
                                        implicitHeight: 36
                                        tapAction: function () { editMode.editor.swap(editRow.index) }
                                        Text { anchors.centerIn: parent; text: "⇄"; font.pixelSize: 18; color: card.Theme.accent }
                                    }
                                    PressableScale {
                                        objectName: "deleteExercise"
                                        implicitWidth: 36
                                        implicitHeight: 36
                                        tapAction: function () { editMode.editor.remove(editRow.index) }
                                        BinIcon { anchors.centerIn: parent; size: 20; color: card.red }
                                    }
                                }
                            }
                        }
                    }
                    PlanOptionButton {
                        width: parent.width
                        height: 44
                        primary: true
                        emoji: "➕"
                        label: Tr.t("gym.add_exercise")
                        tapAction: function () { editMode.editor.add() }
                    }
                    PlanOptionButton {
                        objectName: "makeRestDay"
                        width: parent.width
                        height: 44
                        emoji: "🌙"
                        label: Tr.t("gym.make_rest_day")
                        tapAction: function () { if (!editMode.editor.busy) editMode.editor.makeRestDay() }
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        PlanOptionButton {
                            width: (parent.width - 10) / 2
                            height: 44
                            label: Tr.t("common.cancel")
                            tapAction: function () { if (!editMode.editor.busy) editMode.editor.cancelEdit() }
                        }
                        PressableScale {
                            objectName: "saveEdit"
                            width: (parent.width - 10) / 2
                            height: 44
                            tapAction: function () { if (!editMode.editor.busy) editMode.editor.save() }
                            Rectangle {
                                anchors.fill: parent
                                radius: 14
                                color: card.Theme.accent
                                AppText { anchors.centerIn: parent; visible: !editMode.editor.busy; color: "white"; font.weight: Font.Bold; text: Tr.t("common.done") }
                                KitSpinner { anchors.centerIn: parent; visible: editMode.editor.busy; width: 18; height: 18; color: "white" }
                            }
                        }
                    }
                }
            }
        }

        // A rest day still to come: made while offered.
        Loader {
            width: parent.width
            active: card.day.offersTraining === true
            visible: active
            sourceComponent: Component {
                Flow {
                    spacing: 8
                    PlanActionChip {
                        objectName: "trainThisDay"
                        accent: true
                        glyph: "+"
                        label: Tr.t("gym.train_this_day")
                        tapAction: function () { if (!card.day.busy) card.section.trainThisDay(card.day.dayKey) }
                    }
                    PlanActionChip {
                        objectName: "swapRestDay"
                        glyph: "⇅"
                        label: Tr.t("gym.swap_day")
                        tapAction: function () { if (!card.day.busy) card.section.swapDay(card.day.dayKey) }
                    }
                }
            }
        }
    }
}
