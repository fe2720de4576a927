import QtQuick
import Nalvo
import NalvoPreview

// The gallery with the kit's bottom sheet open over it.
KitGallery {
    Component.onCompleted: Qt.callLater(() => Kit.showNalvoSheet("qrc:/NalvoPreview/kit/KitSheetContent.qml", {})) // qmllint disable type
}
