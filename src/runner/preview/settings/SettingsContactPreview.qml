import QtQuick
import Nalvo
// Screenshots: the settings page with its contact sheet open.
SettingsScreen {
    previewOpen: "contact"
}
