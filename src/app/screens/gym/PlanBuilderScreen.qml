import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Nalvo

// Building a plan by hand: a preset to start from, the plan's name, the
// seven days with their exercises, the weeks and the start date.
NalvoPageScaffold {
    id: page
    objectName: "planBuilderScreen"
    readonly property alias builderState: builder
    title: Tr.t("plan.create_title")

    // The day names' column is as wide as the widest name, so the titles
    // line up and "الأربعاء" does not run into them.
    readonly property real dayColumn: {
        let widest = 0
        for (const day of builder.days) widest = Math.max(widest, dayNameMetrics.advanceWidth(day.label))
        return Math.ceil(widest) + 2
    }
    readonly property var dayNameStyle: Kit.textStyle(Kit.Body)
    FontMetrics {
        id: dayNameMetrics
        font.pixelSize: page.dayNameStyle.size
        font.weight: Font.Bold
    }

    PlanBuilderScreenState {
        id: builder
        plans: WorkoutPlansController
        language: LanguageController
        settings: SettingsController
        routeId: page.routeId
    }

    Column {
        width: parent.width
        spacing: 14

        SectionHeader { width: parent.width; title: Tr.t("plan.start_from") }
        ListView {
            width: parent.width
            height: 40
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: [
                { emoji: "➕", key: "blank", labelKey: "plan.preset.blank" },
                { emoji: "💪", key: "ppl", labelKey: "plan.preset.ppl" },
                { emoji: "🏋️", key: "upper_lower", labelKey: "plan.preset.upper_lower" },
                { emoji: "🔥", key: "full_body", labelKey: "plan.preset.full_body" }
            ]
            delegate: PressableScale {
                id: presetChip
                required property var modelData
                readonly property bool chosen: builder.preset === modelData.key
                objectName: "preset_" + modelData.key
                width: presetRow.implicitWidth + 24
                height: 38
                tapAction: function () { builder.applyPreset(presetChip.modelData.key) }
                Rectangle {
                    anchors.fill: parent
                    radius: 19
                    color: presetChip.chosen ? page.Theme.accent : page.Theme.surface
                    border.width: presetChip.chosen ? 0 : 1
                    border.color: page.Theme.border
                }
                Row {
                    id: presetRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: presetChip.modelData.emoji; size: 15 }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        font.weight: Font.DemiBold
                        color: presetChip.chosen ? "white" : page.Theme.textPrimary
                        text: Tr.t(presetChip.modelData.labelKey)
                    }
                }
            }
        }

        SectionHeader { width: parent.width; title: Tr.t("plan.name_label") }
        Rectangle {
            width: parent.width
            height: 48
            radius: 14
            color: page.Theme.inputFill
            TextField {
                objectName: "planName"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                background: null
                color: page.Theme.textPrimary
                placeholderText: Tr.t("plan.name_hint")
                placeholderTextColor: page.Theme.textSecondary
                horizontalAlignment: Text.AlignLeft
                onTextChanged: builder.name = text
            }
        }

        SectionHeader { width: parent.width; title: Tr.t("plan.weekly_template") }
        Repeater {
            model: 7
            delegate: AppCard {
                id: dayCard
                required property int index
                readonly property var info: builder.days[index]
                width: page.width - 32
                padding: 12
                Column {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        AppText {
                            Layout.preferredWidth: page.dayColumn
                            Layout.minimumWidth: page.dayColumn
                            font.weight: Font.Bold
                            text: dayCard.info.label
                        }
                        TextField {
                            Layout.fillWidth: true
                            visible: dayCard.info.on
                            // Level with the "Rest day" text of the cards switched off.
                            leftPadding: 0
                            rightPadding: 0
                            background: null
                            color: page.Theme.textPrimary
                            placeholderText: Tr.t("gym.workout_day")
                            placeholderTextColor: page.Theme.textSecondary
                            horizontalAlignment: Text.AlignLeft
                            text: dayCard.info.title
                            onTextEdited: builder.setTitle(dayCard.info.weekday, text)
                        }
                        AppText {
                            Layout.fillWidth: true
                            visible: !dayCard.info.on
                            horizontalAlignment: Text.AlignLeft
                            kind: Kit.Caption
                            text: Tr.t("gym.rest_day")
                        }
                        Basic.Switch {
                            id: toggle
                            objectName: "dayToggle_" + dayCard.info.weekday
                            checked: dayCard.info.on
                            onToggled: {
                                builder.toggleDay(dayCard.info.weekday)
                                checked = Qt.binding(() => dayCard.info.on)
                            }
                        }
                    }
                    Rectangle { visible: dayCard.info.on; width: parent.width; height: 1; color: page.Theme.divider }
                    Repeater {
                        model: builder.exercisesOf(dayCard.info.weekday)
                        delegate: RowLayout {
                            id: exRow
                            required property var row
                            required property int index
                            width: dayCard.width - 24
                            spacing: 6
                            Column {
                                Layout.fillWidth: true
                                TapHandler { onTapped: builder.editTargets(dayCard.info.weekday, exRow.index) }
                                AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; maximumLineCount: 1; elide: Text.ElideRight; text: exRow.row.name }
                                AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; kind: Kit.Caption; text: exRow.row.summary + "  ✎" }
                            }
                            PressableScale {
                                implicitWidth: 36
                                implicitHeight: 36
                                tapAction: function () { builder.swapExercise(dayCard.info.weekday, exRow.index) }
                                Text { anchors.centerIn: parent; text: "⇄"; font.pixelSize: 18; color: page.Theme.accent }
                            }
                            PressableScale {
                                implicitWidth: 36
                                implicitHeight: 36
                                tapAction: function () { builder.removeExercise(dayCard.info.weekday, exRow.index) }
                                BinIcon { anchors.centerIn: parent; size: 20; color: "#EF4444" }
                            }
                        }
                    }
                    PressableScale {
                        objectName: "addExercise_" + dayCard.info.weekday
                        visible: dayCard.info.on
                        width: parent.width
                        height: 40
                        tapAction: function () { builder.addExercise(dayCard.info.weekday) }
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "plus"; size: 18; color: page.Theme.accent }
                            AppText { anchors.verticalCenter: parent.verticalCenter; color: page.Theme.accent; font.weight: Font.DemiBold; text: Tr.t("gym.add_exercise") }
                        }
                    }
                }
            }
        }

        SectionHeader { width: parent.width; title: Tr.t("plan.schedule") }
        AppCard {
            width: parent.width
            Column {
                width: parent.width
                spacing: 12
                RowLayout {
                    width: parent.width
                    AppText { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Tr.t("plan.duration_weeks") }
                    StepCircle {
                        icon: "minus"
                        enabled: builder.weeks > 1
                        opacity: enabled ? 1 : 0.3
                        tapAction: function () { builder.stepWeeks(-1) }
                    }
                    AppText { Layout.preferredWidth: 32; horizontalAlignment: Text.AlignHCenter; font.weight: Font.Bold; text: builder.weeks }
                    StepCircle {
                        icon: "plus"
                        enabled: builder.weeks < 24
                        opacity: enabled ? 1 : 0.3
                        tapAction: function () { builder.stepWeeks(1) }
                    }
                }
                PressableScale {
                    width: parent.width
                    height: 40
                    tapAction: function () { builder.pickStartDate() }
                    // The date keeps its whole width; a long label gives way.
                    RowLayout {
                        anchors.fill: parent
                        spacing: 8
                        AppText { Layout.fillWidth: true; elide: Text.ElideRight; text: Tr.t("plan.start_date") }
                        AppText {
                            objectName: "startDate"
                            Layout.minimumWidth: implicitWidth
                            font.weight: Font.DemiBold
                            text: builder.startDateText
                        }
                        KitEmoji { Layout.minimumWidth: implicitWidth; emoji: "📅"; size: 16 }
                    }
                }
            }
        }

        PrimaryButton {
            objectName: "createPlan"
            width: parent.width
            label: Tr.t("plan.create_button")
            busy: builder.saving
            pressAction: builder.saving ? null : function () { builder.create() }
        }
        Item { width: 1; height: 24 }
    }
}
