import QtQuick
import Nalvo

// Draws the toasts of AppToast: the current one, and the one sliding out.
Item {
    id: toastLayer
    Repeater {
        model: Toast
        delegate: ToastCard {
            layerWidth: toastLayer.width
            layerHeight: toastLayer.height
        }
    }
}
