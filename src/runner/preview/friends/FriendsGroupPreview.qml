import QtQuick
import Nalvo
// Screenshots: the settings page at its friends group.
SettingsScreen {
    previewOpen: "friends"
}
