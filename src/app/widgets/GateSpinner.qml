import QtQuick
import Nalvo 1.0

// The gate while it waits: a black spinner centred on a light page.
Rectangle {
    color: ThemeController.lightTheme.pageBackground
    Spinner {
        anchors.centerIn: parent
        color: "black"
    }
}
