import QtQuick
import Nalvo

// The gallery with the kit's bottom sheet open over it.
KitGallery {
    Component.onCompleted: Qt.callLater(() => Kit.showNalvoSheet("qrc:/NalvoPreview/kit/KitSheetContent.qml", {}))
}
