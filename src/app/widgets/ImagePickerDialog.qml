import QtQuick
import QtQuick.Dialogs
import Nalvo

// The gallery: a file dialog for one picture; closes with its file URL, or
// with nothing when cancelled.
Item {
    id: picker
    property int routeId
    readonly property color barrierColor: "transparent"
    implicitWidth: 1
    implicitHeight: 1

    FileDialog {
        id: dialog
        title: Tr.t("camera.choosePicture")
        nameFilters: ["Images (*.jpg *.jpeg *.png *.webp *.bmp)"]
        onAccepted: Nav.close(picker.routeId, dialog.selectedFile)
        onRejected: Nav.close(picker.routeId)
    }
    Component.onCompleted: dialog.open()
}
