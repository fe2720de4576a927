import QtQuick
import QtQuick.Controls
import Nalvo 1.0

// Draws the toasts of AppToast: the current one, and the one sliding out.
Item {
    id: layer
    Repeater {
        model: Toast
        delegate: ToastCard {
            layerWidth: layer.width
            layerHeight: layer.height
        }
    }
}
