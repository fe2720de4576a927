import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Recording one activity by hand; Save stores it and closes the page.
NalvoPageScaffold {
    id: page
    property string dayKey
    readonly property alias addState: entry

    title: Tr.t("fitness.addWorkout")

    AddWorkoutScreenState {
        id: entry
        fitness: FitnessController
        user: UserController
        routeId: page.routeId
        dayKey: page.dayKey
    }

    bottomView: PrimaryButton {
        objectName: "saveWorkout"
        implicitHeight: 52
        label: Tr.t("fitness.saveWorkout")
        pressAction: function () { entry.save() }
    }

    MouseArea {
        width: parent.width
        height: content.height
        onClicked: page.forceActiveFocus()
    }

    Column {
        id: content
        width: parent.width
        spacing: 16

        Column {
            visible: entry.showDaySelector
            width: parent.width
            spacing: 10
            FieldLabel { label: Tr.t("fitness.selectWorkoutDay") }
            Row {
                objectName: "dayChips"
                spacing: 6
                Repeater {
                    model: entry.days
                    delegate: Rectangle {
                        id: chip
                        required property string weekday
                        required property string day
                        required property bool selected
                        required property int index
                        width: (content.width - 36) / 7
                        height: 58
                        radius: 12
                        color: chip.selected ? chip.Theme.textPrimary : chip.Theme.surface
                        border.width: 1
                        border.color: chip.Theme.border
                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: chip.weekday
                                font.pixelSize: 11
                                color: chip.selected ? chip.Theme.background : chip.Theme.textSecondary
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: chip.day
                                font.pixelSize: 16
                                font.weight: Font.Bold
                                color: chip.selected ? chip.Theme.background : chip.Theme.textPrimary
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: entry.selectDay(chip.index)
                        }
                    }
                }
            }
        }

        FieldLabel { label: Tr.t("fitness.selectWorkoutType") }
        Grid {
            objectName: "typeGrid"
            width: parent.width
            columns: 2
            spacing: 10
            Repeater {
                model: entry.types
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property bool selected: entry.selectedType === card.index
                    readonly property color accent: card.modelData.manual ? card.Theme.textPrimary : "#2196F3"
                    width: (content.width - 10) / 2
                    height: 64
                    radius: 12
                    color: card.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1) : card.Theme.surface
                    border.width: card.selected ? 2 : 1
                    border.color: card.selected ? card.accent : card.Theme.border
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 8
                        KitEmoji { emoji: card.modelData.icon; size: 24 }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: card.modelData.name
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: card.Theme.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: entry.selectType(card.index)
                    }
                }
            }
        }

        Column {
            visible: entry.selectedType >= 0
            width: parent.width
            spacing: 14
            FieldLabel {
                visible: !entry.isManual
                label: Tr.t("fitness.workoutIntensity")
            }
            // As wide as the page, so that the chips start at the start edge in
            // right-to-left layouts too.
            Row {
                objectName: "intensityChips"
                visible: !entry.isManual
                width: parent.width
                spacing: 8
                Repeater {
                    model: entry.intensities
                    delegate: Rectangle {
                        id: level
                        required property string modelData
                        readonly property bool selected: entry.selectedIntensity === level.modelData
                        width: levelText.implicitWidth + 28
                        height: 36
                        radius: 18
                        color: level.selected ? level.Theme.textPrimary : level.Theme.surface
                        border.width: 1
                        border.color: level.Theme.border
                        Text {
                            id: levelText
                            anchors.centerIn: parent
                            text: level.modelData
                            font.pixelSize: 14
                            color: level.selected ? level.Theme.background : level.Theme.textPrimary
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: entry.selectIntensity(level.modelData)
                        }
                    }
                }
            }
            Column {
                visible: !entry.isManual
                width: parent.width
                spacing: 4
                ManualEntrySheetField {
                    objectName: "durationField"
                    width: parent.width
                    numeric: true
                    label: Tr.t("fitness.actualDurationMinutes")
                    value: entry.durationText
                    onEdited: text => entry.durationText = text
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("fitness.excludesRestPeriods")
                    font.pixelSize: 12
                    color: page.Theme.textSecondary
                }
            }
            ManualEntrySheetField {
                objectName: "caloriesField"
                width: parent.width
                numeric: true
                enabled: entry.isManual
                label: Tr.t("fitness.caloriesBurned")
                value: entry.caloriesText
                onEdited: text => entry.caloriesText = text
            }
            Column {
                width: parent.width
                spacing: 0
                FieldLabel { label: Tr.t("fitness.notesOptional") }
                TextArea {
                    objectName: "notesField"
                    width: parent.width
                    height: 90
                    text: entry.notes
                    wrapMode: TextEdit.Wrap
                    color: page.Theme.textPrimary
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignLeft
                    onTextChanged: if (text !== entry.notes) entry.notes = text
                    background: Rectangle {
                        radius: 14
                        color: page.Theme.inputFill
                        border.width: 1
                        border.color: page.Theme.border
                    }
                }
            }
            Text {
                visible: !entry.isManual
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("fitness.caloriesAutoCalcHint")
                font.pixelSize: 12
                color: page.Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
