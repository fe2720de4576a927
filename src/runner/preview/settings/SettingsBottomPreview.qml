import QtQuick
import Nalvo
// Screenshots: the end of the settings page.
SettingsScreen {
    previewOpen: "bottom"
}
