import QtQuick
import QtQuick.Layouts
import Nalvo
import NalvoPreview

// Every kit component in its states, one group per page (the named routes
// "kit-gallery", "kit-gallery-inputs", "kit-gallery-rows", "kit-gallery-stats",
// "kit-gallery-media" and "kit-gallery-light" show them).
NalvoPageScaffold {
    id: gallery
    property string page: "surfaces"
    title: Tr.t("kit.title")
    scrollable: false

    Loader {
        width: parent.width
        height: parent.height
        sourceComponent: {
            switch (gallery.page) {
            case "inputs": return inputsPage
            case "rows": return rowsPage
            case "stats": return statsPage
            case "media": return mediaPage
            }
            return surfacesPage
        }
    }

    Component {
        id: surfacesPage
        Column {
            spacing: 6
            SectionHeader { title: Tr.t("kit.surfaces") }
            Row {
                width: parent.width
                spacing: 12
                GlassCard {
                    width: (parent.width - 12) / 2
                    tapAction: () => {}
                    AppText { width: parent.width; text: Tr.t("kit.glass"); kind: Kit.Title }
                }
                GlassCard {
                    width: (parent.width - 12) / 2
                    tapAction: () => {}
                    pressed: true
                    AppText { width: parent.width; text: Tr.t("kit.pressed"); kind: Kit.Title }
                }
            }
            Item { width: 1; height: 6 }
            Row {
                width: parent.width
                spacing: 12
                AppCard {
                    width: (parent.width - 12) / 2
                    tapAction: () => {}
                    AppText { width: parent.width; text: Tr.t("kit.card"); kind: Kit.Title }
                }
                AppCard {
                    width: (parent.width - 12) / 2
                    tapAction: () => {}
                    pressed: true
                    AppText { width: parent.width; text: Tr.t("kit.pressed"); kind: Kit.Title }
                }
            }
            SectionHeader { title: Tr.t("kit.text_styles") }
            GridLayout {
                width: parent.width
                columns: 2
                columnSpacing: 12
                rowSpacing: 4
                AppText { Layout.columnSpan: 2; kind: Kit.ScreenTitle; text: Tr.t("kit.screen_title") }
                AppText { Layout.fillWidth: true; Layout.preferredWidth: 1; kind: Kit.Title; text: Tr.t("kit.style_title") }
                AppText { Layout.fillWidth: true; Layout.preferredWidth: 1; kind: Kit.Section; text: Kit.sectionTitle(Tr.t("kit.style_section")) }
                AppText { Layout.fillWidth: true; kind: Kit.Body; text: Tr.t("kit.style_body") }
                AppText { Layout.fillWidth: true; kind: Kit.Caption; text: Tr.t("kit.style_caption") }
                AppText { Layout.fillWidth: true; kind: Kit.Value; text: Tr.t("kit.style_value") }
                AppText { Layout.fillWidth: true; kind: Kit.Stat; text: "1,240" }
            }
            SectionHeader { title: Tr.t("kit.headers") }
            FieldLabel { label: Tr.t("kit.field_label") }
            SheetHeader { title: Tr.t("kit.sheet_header") }
            SectionHeader { title: Tr.t("kit.buttons") }
            GridLayout {
                width: parent.width
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                PrimaryButton { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("kit.continue"); pressAction: () => {} }
                PrimaryButton { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("kit.pressed"); pressAction: () => {}; pressed: true }
                PrimaryButton { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("kit.busy"); pressAction: () => {}; busy: true }
                PrimaryButton { Layout.fillWidth: true; Layout.preferredWidth: 1; label: Tr.t("kit.disabled") }
                PrimaryButton { Layout.columnSpan: 2; Layout.fillWidth: true; label: Tr.t("kit.with_icon"); icon: "📸"; pressAction: () => {} }
            }
        }
    }

    Component {
        id: inputsPage
        Column {
            spacing: 8
            SegmentOption { id: mealsOption; value: 0; label: Tr.t("kit.meals"); emoji: "🍽️" }
            SegmentOption { id: friendsOption; value: 1; label: Tr.t("kit.friends"); emoji: "👥" }
            SectionHeader { title: Tr.t("kit.gender") }
            NalvoSegmentedControl {
                width: parent.width
                selected: "male"
                options: [
                    { value: "male", label: Tr.t("kit.male"), emoji: "♂" },
                    { value: "female", label: Tr.t("kit.female"), emoji: "♀" }
                ]
                changeAction: v => selected = v
            }
            FieldLabel { label: Tr.t("kit.period") }
            NalvoSegmentedControl {
                width: parent.width
                selected: 30
                options: [
                    { value: 7, label: Tr.t("kit.week") },
                    { value: 90, label: Tr.t("kit.month") },
                    { value: 365, label: Tr.t("kit.year") }
                ]
            }
            FieldLabel { label: Tr.t("kit.view") }
            NalvoSegmentedControl {
                width: parent.width
                selected: 1
                options: [mealsOption, friendsOption]
            }
            SectionHeader { title: Tr.t("kit.pace", { value: "0.5" }) }
            NalvoSlider {
                width: parent.width
                value: 0.5
                minimum: 0.1
                maximum: 1.5
                divisions: 14
            }
            FieldLabel { label: Tr.t("kit.below_min") }
            NalvoSlider {
                width: parent.width
                value: 0
                minimum: 0.1
                maximum: 0.8
                divisions: 7
            }
            FieldLabel { label: Tr.t("kit.height_max") }
            NalvoStepper {
                width: parent.width
                value: 240
                minimum: 120
                maximum: 240
                unit: "cm"
            }
            FieldLabel { label: Tr.t("kit.height_min") }
            NalvoStepper {
                width: parent.width
                value: 120
                minimum: 120
                maximum: 240
                unit: "cm"
            }
        }
    }

    Component {
        id: rowsPage
        Column {
            spacing: 0
            SectionHeader { title: Tr.t("kit.rows") }
            SettingsGroup {
                SettingsRow { icon: "🌐"; title: Tr.t("kit.language"); tapAction: () => {} }
                SettingsRow {
                    icon: "🔔"; title: Tr.t("kit.notifications"); subtitle: Tr.t("kit.notifications_sub")
                    tapAction: () => {}
                    pressed: true
                }
                SettingsRow {
                    icon: "👥"; title: Tr.t("kit.friends_row"); tapAction: () => {}
                    trailing: AppText { kind: Kit.Caption; text: "3" }
                }
                SettingsRow { icon: "🗑"; title: Tr.t("kit.delete_account"); destructive: true; chevron: false; tapAction: () => {} }
            }
            SectionHeader { title: Tr.t("kit.switches") }
            SettingsGroup {
                SettingsSwitchRow { icon: "🌙"; title: Tr.t("kit.dark_mode"); subtitle: Tr.t("kit.dark_mode_sub"); value: true }
                SettingsSwitchRow { icon: "🔥"; title: Tr.t("kit.burned"); subtitle: Tr.t("kit.burned_sub"); value: false }
            }
        }
    }

    Component {
        id: statsPage
        Column {
            spacing: 0
            SectionHeader { title: Tr.t("kit.stats") }
            StatGrid {
                width: parent.width
                columns: 2
                tiles: [
                    { emoji: "🔥", value: "12", label: Tr.t("kit.streak") },
                    { emoji: "🍽️", value: "1,840", label: Tr.t("kit.average") },
                    { emoji: "🎯", value: "5/7", label: Tr.t("kit.goal_hit"), valueColor: gallery.Theme.success }
                ]
            }
            SectionHeader { title: Tr.t("kit.summary") }
            AppCard {
                width: parent.width
                Column {
                    width: parent.width
                    SummaryRow { label: Tr.t("kit.calories"); value: "1,840" }
                    SummaryRow { label: Tr.t("kit.protein"); value: "120g" }
                    Item { width: 1; height: 12 }
                    MacroBreakdown {
                        protein: 120; carbs: 210; fat: 60
                        proteinLabel: Tr.t("kit.protein"); carbsLabel: Tr.t("kit.carbs"); fatLabel: Tr.t("kit.fat")
                    }
                }
            }
            SectionHeader { title: Tr.t("kit.macros_empty") }
            AppCard {
                width: parent.width
                MacroBreakdown {
                    width: parent.width
                    proteinLabel: Tr.t("kit.protein"); carbsLabel: Tr.t("kit.carbs"); fatLabel: Tr.t("kit.fat")
                }
            }
        }
    }

    Component {
        id: mediaPage
        Column {
            id: media
            spacing: 0
            KitGallerySamples { id: samples }
            readonly property var cases: [
                { key: "kit.image_stored", ref: samples.storedPhoto() },
                { key: "kit.image_missing", ref: "meal_images/kit-gallery/missing.jpg" },
                { key: "kit.image_refused", ref: "../cloud.sqlite" },
                { key: "kit.image_oversized", ref: samples.oversizedPhoto() },
                { key: "kit.image_outside", ref: "https://images.invalid/meal.jpg" },
                { key: "kit.image_none", ref: "" }
            ]
            SectionHeader { title: Tr.t("kit.images") }
            Grid {
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                width: parent.width
                Repeater {
                    model: media.cases
                    AppCard {
                        id: mediaCase
                        required property var modelData
                        width: (media.width - 12) / 2
                        padding: 10
                        Column {
                            width: parent.width
                            spacing: 6
                            MealImage {
                                width: parent.width
                                height: 110
                                imageWidth: width
                                imageUrl: mediaCase.modelData.ref
                            }
                            AppText { width: parent.width; kind: Kit.Caption; font.weight: 600; text: Tr.t(mediaCase.modelData.key) }
                            AppText {
                                width: parent.width
                                kind: Kit.Caption
                                font.pixelSize: 10
                                text: MealImages.kindOf(mediaCase.modelData.ref)
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
