import QtQuick
import Nalvo 1.0

// The gallery with the kit's bottom sheet open over it.
KitGallery {
    Component.onCompleted: Qt.callLater(() => Kit.showNalvoSheet("qrc:/widgets/kit/KitSheetContent.qml", {}))
}
