import QtQuick
import QtQuick.Controls
import Nalvo 1.0

// The gate while it waits: a black spinner centred on a light page.
Rectangle {
    color: ThemeController.lightTheme.pageBackground
    BusyIndicator {
        anchors.centerIn: parent
        running: true
        palette.dark: "black"
    }
}
