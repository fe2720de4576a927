import QtQuick
import QtQuick.Layouts
import Nalvo

// Name, birth date, gender and height; the save button writes them.
NalvoPageScaffold {
    id: page
    title: Tr.t("settings.personal_info_title")
    // Screenshots: "rejected" types a refused name and saves.
    property string preview: ""

    PersonalDetailsScreenState {
        id: details
        user: UserController
        onCloseRequested: Nav.close(page.routeId)
    }
    Component.onCompleted: {
        if (preview === "rejected") {
            details.name = "Admin"
            details.pressSave()
        }
    }

    bottomView: PrimaryButton {
        label: Tr.t("settings.save_changes_button")
        busy: details.saving
        pressAction: function () { details.pressSave() }
    }

    TapHandler { onTapped: Qt.inputMethod.hide() } // qmllint disable type

    Column {
        width: parent.width
        spacing: 16

        Repeater {
            model: [{ emoji: "📝", key: "settings.name_label", kind: 0 }, { emoji: "📅", key: "settings.birthdate_label", kind: 1 },
                    { emoji: "👥", key: "settings.gender_label", kind: 2 }, { emoji: "📏", key: "settings.height_label", kind: 3 }]
            delegate: AppCard {
                id: card
                required property var modelData
                width: parent.width
                Column {
                    width: page.width - 2 * page.sideSpacing - 32
                    spacing: 12
                    Row {
                        width: parent.width
                        spacing: 8
                        KitEmoji { emoji: card.modelData.emoji; size: 18 }
                        AppText { kind: Kit.Section; text: Tr.t(card.modelData.key) }
                    }
                    SettingsField {
                        visible: card.modelData.kind === 0
                        width: parent.width
                        value: details.name
                        hint: Tr.t("settings.name_hint")
                        message: details.nameError
                        maximumLength: 40
                        editAction: function (t) { details.name = t }
                    }
                    Rectangle {
                        visible: card.modelData.kind === 1
                        width: parent.width
                        height: 50
                        radius: 14
                        color: page.Theme.inputFill
                        border.width: 1
                        border.color: page.Theme.border
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            spacing: 10
                            KitEmoji { emoji: "🗓️"; size: 16 }
                            AppText {
                                text: details.formattedDate
                                color: details.hasBirthDate ? page.Theme.textPrimary : page.Theme.textSecondary
                            }
                        }
                        TapHandler { onTapped: details.pickDate() }
                    }
                    NalvoSegmentedControl {
                        visible: card.modelData.kind === 2
                        width: parent.width
                        options: [{ label: Tr.t("settings.gender_male") + " ♂", value: "male" },
                                  { label: Tr.t("settings.gender_female") + " ♀", value: "female" }]
                        selected: details.gender
                        changeAction: function (g) { details.gender = g }
                    }
                    NalvoStepper {
                        visible: card.modelData.kind === 3
                        width: parent.width
                        value: details.shownHeight
                        minimum: 120
                        maximum: 240
                        step: 1
                        unit: Tr.t("settings.height_with_unit", { value: "" }).trim()
                        changeAction: function (cm) { details.height = cm }
                    }
                }
            }
        }
    }
}
