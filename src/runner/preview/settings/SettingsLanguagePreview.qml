import QtQuick
import Nalvo
// Screenshots: the settings page with its language sheet open.
SettingsScreen {
    previewOpen: "language"
}
