import QtQuick
import Nalvo
// Screenshots: the settings page with the widgets showcase open.
SettingsScreen {
    Component.onCompleted: Qt.callLater(() => Nav.showSheet("widgets-showcase", {})) // qmllint disable type
}
