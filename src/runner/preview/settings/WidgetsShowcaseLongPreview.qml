import QtQuick
import Nalvo
// Screenshots: the widgets showcase with a first card whose name and
// description are far longer than any translation.
SettingsScreen {
    Component.onCompleted: Qt.callLater(() => Nav.showSheet("widgets-showcase", { // qmllint disable type
        previewLongName: "Calories and macros at a glance all day long"
    }))
}
