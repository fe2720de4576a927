import QtQuick
import QtQuick.Layouts
import Nalvo 1.0
import "../../widgets/kit"

// The member id to copy and the support address.
Column {
    id: sheet
    property int routeId
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    spacing: 12

    SettingsScreenState { id: settings }

    SheetHeader { width: parent.width; title: Tr.t("settings.contact_us") }
    AppText {
        width: parent.width
        kind: Kit.Caption
        text: Tr.t("settings.contact_us_copy_instruction")
        wrapMode: Text.Wrap
    }
    Rectangle {
        width: parent.width
        height: 52
        radius: 12
        color: sheet.colors.inputFill
        border.width: 1
        border.color: sheet.colors.border
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            AppText {
                Layout.fillWidth: true
                text: settings.memberId !== "" ? settings.memberId : Tr.t("settings.member_id_unavailable")
                elide: Text.ElideRight
            }
            AppText { text: "📋"; font.pixelSize: 16 }
        }
        TapHandler { onTapped: settings.copyMemberId() }
    }
    Row {
        spacing: 8
        AppText { text: "✉️"; font.family: "Noto Color Emoji"; font.pixelSize: 16 }
        AppText { text: settings.supportEmail; color: sheet.colors.textSecondary }
    }
}
