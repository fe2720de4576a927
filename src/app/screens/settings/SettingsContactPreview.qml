// Screenshots: the settings page with its contact sheet open.
SettingsScreen {
    previewOpen: "contact"
}
