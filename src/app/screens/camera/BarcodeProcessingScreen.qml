import QtQuick
import Nalvo

// The lookup of a scanned code: a black page with a spinner while
// BarcodeProcessingState works; it closes itself.
Rectangle {
    id: page
    objectName: "barcodeProcessingScreen"
    property int routeId
    property var state: null
    color: "black"

    MouseArea { anchors.fill: parent }

    KitSpinner {
        anchors.centerIn: parent
        width: 36
        height: 36
        color: "white"
    }
}
