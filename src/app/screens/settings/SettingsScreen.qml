import QtQuick
import QtQuick.Layouts
import Nalvo

// The settings hub, pushed by the profile avatar.
NalvoPageScaffold {
    id: page
    title: Tr.t("settings.title")
    // Screenshots: "language", "contact" or "delete" opens that sheet or
    // dialog; "bottom" shows the end of the page, "friends" its friends group.
    property string previewOpen: ""

    SettingsScreenState {
        id: settings
        user: UserController
        auth: AuthController
    }

    function showLanguageSheet() { Kit.showNalvoSheet("qrc:/Nalvo/screens/settings/SettingsLanguageSheet.qml", {}, page) }
    function showContactSheet() { Kit.showNalvoSheet("qrc:/Nalvo/screens/settings/ContactSheet.qml", {}, page) }

    function openPreview() {
        if (previewOpen === "language") showLanguageSheet()
        else if (previewOpen === "contact") showContactSheet()
        else if (previewOpen === "delete") settings.confirmDeleteAccount()
        else if (previewOpen === "bottom") page.flickable.contentY = page.flickable.contentHeight - page.flickable.height
        else if (previewOpen === "friends") page.flickable.contentY = Math.min(friendsGroup.y - 120, page.flickable.contentHeight - page.flickable.height)
    }
    Component.onCompleted: if (previewOpen !== "") Qt.callLater(openPreview) // qmllint disable type

    Column {
        width: parent.width
        spacing: 12

        // Notifications banner.
        AppCard {
            width: parent.width
            visible: settings.bannerVisible
            tapAction: function () { settings.requestNotificationPermission() }
            RowLayout {
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 12
                SettingsIconTile { icon: "🔔"; tint: page.Theme.warning }
                Column {
                    Layout.fillWidth: true
                    AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.enable_notifications"); wrapMode: Text.Wrap }
                    AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("settings.dont_miss_notifications"); wrapMode: Text.Wrap }
                }
                Rectangle {
                    implicitWidth: activate.implicitWidth + 24
                    implicitHeight: activate.implicitHeight + 12
                    radius: height / 2
                    color: page.Theme.textPrimary
                    AppText {
                        id: activate
                        anchors.centerIn: parent
                        text: Tr.t("common.activate")
                        color: page.Theme.surface
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        // Profile hero.
        AppCard {
            width: parent.width
            tapAction: function () { settings.openUsernameSheet() }
            RowLayout {
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 14
                Rectangle {
                    implicitWidth: 56
                    implicitHeight: 56
                    radius: 28
                    color: page.Theme.surfaceRaised
                    border.width: 1
                    border.color: page.Theme.border
                    KitEmoji {
                        anchors.centerIn: parent
                        emoji: settings.heroEmoji
                        size: 28
                    }
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText { width: parent.width; kind: Kit.Title; text: settings.heroName; elide: Text.ElideRight; maximumLineCount: 1 }
                    AppText { width: parent.width; kind: Kit.Caption; text: settings.heroUsername; elide: Text.ElideRight }
                }
                KitIcon { name: "chevron"; size: 16; color: page.Theme.textSecondary }
            }
        }

        SectionHeader { width: parent.width; title: Tr.t("settings.your_data") }
        SettingsSummaryCard {
            width: parent.width
            emoji: "🎯"
            title: Tr.t("settings.your_goals")
            rows: settings.goalRows
            tapAction: function () { Nav.push("edit-goals") }
            MacroBreakdown {
                width: parent.width
                protein: settings.macroGoals[0]
                carbs: settings.macroGoals[1]
                fat: settings.macroGoals[2]
                proteinLabel: Tr.t("settings.protein")
                carbsLabel: Tr.t("settings.carbs")
                fatLabel: Tr.t("settings.fat")
            }
        }
        SettingsSummaryCard {
            width: parent.width
            emoji: "📋"
            title: Tr.t("settings.your_details")
            rows: settings.detailRows
            tapAction: function () { Nav.push("personal-details") }
        }
        SettingsGroup {
            width: parent.width
            SettingsRow { icon: "⚖️"; title: Tr.t("settings.weight_records"); tapAction: () => Nav.push("weight-records") }
            SettingsRow { icon: "🏋️"; title: Tr.t("settings.fitness_records"); tapAction: () => Nav.push("fitness-records") }
        }

        SectionHeader { width: parent.width; title: Tr.t("settings.help") }
        SettingsGroup {
            width: parent.width
            SettingsRow { icon: "📖"; title: Tr.t("guide.title"); subtitle: Tr.t("guide.settings_subtitle"); tapAction: () => settings.openGuide() }
            SettingsRow { icon: "📱"; title: Tr.t("settings.widgets_title"); subtitle: Tr.t("settings.widgets_sub"); tapAction: () => settings.openWidgetsShowcase() }
        }

        SectionHeader {
            width: parent.width
            visible: friendsGroup.status === Loader.Ready
            title: Tr.t("settings.friends")
        }
        Loader {
            id: friendsGroup
            width: parent.width
            source: settings.friendsGroupSource
        }

        SectionHeader { width: parent.width; title: Tr.t("settings.app_appearance") }
        SettingsGroup {
            width: parent.width
            SettingsRow {
                objectName: "languageRow"
                icon: "🌐"
                title: Tr.t("settings.language")
                subtitle: LanguageController.isRTL ? "العربية" : "English (Beta)"
                tapAction: () => page.showLanguageSheet()
            }
            SettingsSwitchRow {
                objectName: "darkMode"
                icon: "🌙"
                title: Tr.t("settings.dark_mode")
                subtitle: ThemeController.isDarkMode ? Tr.t("settings.on") : Tr.t("settings.off")
                value: ThemeController.isDarkMode
                changeAction: function () { ThemeController.toggleTheme() }
            }
            SettingsSwitchRow {
                icon: "🔥"
                title: Tr.t("settings.burned_calories")
                subtitle: Tr.t("settings.burned_calories_subtitle")
                value: ActivityLogController.includeBurnedCalories
                changeAction: function (on) { ActivityLogController.setIncludeBurnedCalories(on) }
            }
        }

        SectionHeader { width: parent.width; title: Tr.t("settings.account") }
        SettingsGroup {
            width: parent.width
            SettingsRow { icon: "✉️"; title: Tr.t("settings.contact_us"); tapAction: () => page.showContactSheet() }
            SettingsRow { objectName: "deleteAccountRow"; icon: "🗑️"; title: Tr.t("settings.delete_account"); destructive: true; chevron: false; tapAction: () => settings.confirmDeleteAccount() }
            SettingsRow { objectName: "logoutRow"; icon: "🚪"; title: Tr.t("settings.logout"); destructive: true; chevron: false; tapAction: () => settings.confirmLogout() }
        }

        SectionHeader { width: parent.width; title: Tr.t("settings.legal") }
        SettingsGroup {
            width: parent.width
            SettingsRow { icon: "📄"; title: Tr.t("settings.terms"); tapAction: () => settings.openTerms() }
            SettingsRow { icon: "🛡️"; title: Tr.t("settings.privacy"); tapAction: () => settings.openPrivacy() }
        }

        // Member id footer.
        Item { width: 1; height: 8 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            KitEmoji { emoji: "📋"; size: 11 }
            AppText {
                width: Math.min(implicitWidth, page.width - 80)
                kind: Kit.Caption
                font.pixelSize: 11
                text: settings.memberId
                elide: Text.ElideRight
            }
            TapHandler { onTapped: settings.copyMemberId() }
        }
    }
}
