import QtQuick
import Nalvo
// Screenshots: the settings page with its delete dialog open.
SettingsScreen {
    previewOpen: "delete"
}
