import QtQuick
import Nalvo
import NalvoPreview

// Kit components on a light-only page: light whatever theme is chosen.
LightOnlyScaffold {
    property int routeId
    Column {
        anchors.fill: parent
        GlassAppBar { width: parent.width; title: Tr.t("kit.light_only") }
        Column {
            x: 16
            width: parent.width - 32
            spacing: 12
            AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("kit.light_only_sub"); wrapMode: Text.Wrap; topPadding: 8 }
            AppCard {
                width: parent.width
                AppText { width: parent.width; text: Tr.t("kit.card"); kind: Kit.Title }
            }
            NalvoSegmentedControl {
                width: parent.width
                selected: "female"
                options: [
                    { value: "male", label: Tr.t("kit.male"), emoji: "♂" },
                    { value: "female", label: Tr.t("kit.female"), emoji: "♀" }
                ]
            }
            NalvoStepper { width: parent.width; value: 170; minimum: 120; maximum: 240; unit: "cm" }
            SettingsGroup {
                SettingsRow { icon: "🌐"; title: Tr.t("kit.language"); tapAction: () => {} }
                SettingsSwitchRow { icon: "🌙"; title: Tr.t("kit.dark_mode"); subtitle: Tr.t("kit.dark_mode_sub"); value: true }
            }
            PrimaryButton { label: Tr.t("kit.continue"); pressAction: () => {} }
        }
    }
}
