import QtQuick
import Nalvo

// The gate while it waits: a black spinner centred on a light page.
Rectangle {
    color: ThemeController.lightTheme.pageBackground
    Spinner {
        anchors.centerIn: parent
        color: "black"
    }
}
