import QtQuick
import QtQuick.Layouts
import Nalvo

// The goals editor: target weight and speed, activity and diet, calories
// and macros; Save writes them.
NalvoPageScaffold {
    id: page
    title: Tr.t("settings.edit_goals_title")
    // Screenshots: "calories" opens in calories mode, "over" with protein over its maximum.
    property string preview: ""
    Component.onCompleted: {
        if (preview === "calories") goals.toggleMode()
        else if (preview === "over") goals.protein = "401"
        if (preview !== "") Qt.callLater(function () { page.flickable.contentY = page.flickable.contentHeight - page.flickable.height }) // qmllint disable type
    }

    EditGoalsScreenState {
        id: goals
        user: UserController
        onSaved: Nav.close(page.routeId)
    }

    bottomView: PrimaryButton {
        label: Tr.t("settings.save_changes")
        busy: goals.saving
        pressAction: function () { goals.save() }
    }

    TapHandler { onTapped: Qt.inputMethod.hide() } // qmllint disable type

    Column {
        width: parent.width
        spacing: 16

        // Weight.
        AppCard {
            width: parent.width
            Column {
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 12
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.target_weight") }
                SettingsField {
                    width: parent.width
                    value: goals.targetWeight
                    hint: Tr.t("settings.target_weight_hint")
                    suffix: Tr.t("settings.target_weight_suffix")
                    message: goals.targetWeightError
                    numeric: true
                    validator: RegularExpressionValidator { regularExpression: /^\d{0,3}\.?\d{0,1}$/ }
                    editAction: function (t) { goals.targetWeight = t }
                    focusAction: function () { goals.touchTargetWeight() }
                }
                RowLayout {
                    width: parent.width
                    AppText { Layout.fillWidth: true; text: goals.losing ? Tr.t("settings.lose_speed") : Tr.t("settings.gain_speed") }
                    AppText {
                        text: Tr.t("settings.kg_per_week", { value: goals.weeklyChange })
                        font.weight: Font.DemiBold
                    }
                }
                NalvoSlider {
                    width: parent.width
                    value: goals.sliderValue
                    minimum: 0.1
                    maximum: goals.sliderMaximum
                    divisions: goals.sliderDivisions
                    changeAction: function (v) { goals.setWeeklyFromSlider(v) }
                }
            }
        }

        // Activity and diet.
        AppCard {
            width: parent.width
            Column {
                id: choices
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 12
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.activity_level") }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: [{ v: "0", k: "settings.activity_none" }, { v: "1-2", k: "settings.activity_light" },
                                { v: "3-5", k: "settings.activity_regular" }, { v: "+6", k: "settings.activity_pro" }]
                        delegate: ChoicePill {
                            required property var modelData
                            label: Tr.t(modelData.k)
                            selected: goals.activityLevel === modelData.v
                            tapAction: function () { goals.chooseActivity(modelData.v) }
                        }
                    }
                }
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.diet_type") }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ["classic", "keto", "pescatarian", "vegetarian", "vegan"]
                        delegate: ChoicePill {
                            required property string modelData
                            label: Tr.t("settings.diet_" + modelData)
                            selected: goals.dietPreference === modelData
                            tapAction: function () { goals.chooseDiet(modelData) }
                        }
                    }
                }
            }
        }

        // Recalculate.
        Rectangle {
            width: parent.width
            height: 52
            visible: goals.planPending
            radius: 16
            color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
            Row {
                anchors.centerIn: parent
                spacing: 8
                KitSpinner { visible: goals.recalculating; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: goals.recalculating ? Tr.t("settings.recalculating") : Tr.t("settings.recalculate_button")
                    color: page.Theme.accent
                    font.weight: Font.DemiBold
                }
            }
            TapHandler { enabled: !goals.recalculating; onTapped: goals.recalculate() }
        }

        // Calories and macros.
        AppCard {
            width: parent.width
            Column {
                id: nutrition
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 12
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.calories_macros") }
                SettingsField {
                    width: parent.width
                    value: goals.calories
                    hint: Tr.t("settings.daily_calories_hint")
                    suffix: Tr.t("settings.daily_calories_suffix")
                    editable: goals.caloriesMode
                    numeric: true
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /^\d{0,4}$/ }
                    editAction: function (t) { goals.calories = t }
                }
                PressableScale {
                    anchors.left: parent.left // the reading side: mirrored in Arabic
                    implicitWidth: modeRow.implicitWidth
                    implicitHeight: modeRow.implicitHeight + 8
                    tapAction: function () { goals.toggleMode() }
                    Row {
                        id: modeRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        KitEmoji { emoji: goals.caloriesMode ? "⚖️" : "🧮"; size: 16 }
                        AppText {
                            text: goals.caloriesMode ? Tr.t("settings.edit_macros") : Tr.t("settings.edit_calories")
                            color: page.Theme.accent
                            font.weight: Font.DemiBold
                        }
                    }
                }
                MacroBreakdown {
                    width: parent.width
                    protein: parseInt(goals.protein) || 0
                    carbs: parseInt(goals.carbs) || 0
                    fat: parseInt(goals.fat) || 0
                    proteinLabel: Tr.t("settings.protein")
                    carbsLabel: Tr.t("settings.carbs")
                    fatLabel: Tr.t("settings.fat")
                }
                RowLayout {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: [{ k: "settings.protein", f: "protein", m: "proteinError" },
                                { k: "settings.carbs", f: "carbs", m: "carbsError" },
                                { k: "settings.fat", f: "fat", m: "fatError" }]
                        delegate: SettingsField {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            label: Tr.t(modelData.k)
                            value: goals[modelData.f]
                            message: goals[modelData.m]
                            suffix: "g"
                            editable: !goals.caloriesMode
                            numeric: true
                            maximumLength: 3
                            validator: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
                            editAction: function (t) { goals[modelData.f] = t }
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    visible: !goals.macrosValid
                    height: macroError.implicitHeight + 20
                    radius: 12
                    color: Qt.rgba(page.Theme.danger.r, page.Theme.danger.g, page.Theme.danger.b, 0.1)
                    border.width: 1
                    border.color: page.Theme.danger
                    AppText {
                        id: macroError
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⚠️ " + Tr.t("settings.macro_error_message")
                        color: page.Theme.danger
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
