import QtQuick
import QtQuick.Layouts
import Nalvo

// The member id to copy and the support address.
Column {
    id: sheet
    property int routeId
    spacing: 12

    SettingsScreenState {
        id: settings
        user: UserController
        auth: AuthController
    }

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
        color: sheet.Theme.inputFill
        border.width: 1
        border.color: sheet.Theme.border
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            AppText {
                Layout.fillWidth: true
                text: settings.memberId !== "" ? settings.memberId : Tr.t("settings.member_id_unavailable")
                elide: Text.ElideRight
            }
            KitEmoji { emoji: "📋"; size: 16 }
        }
        TapHandler { onTapped: settings.copyMemberId() }
    }
    Row {
        width: parent.width
        spacing: 8
        KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "✉️"; size: 16 }
        AppText { text: settings.supportEmail; color: sheet.Theme.textSecondary }
    }
}
