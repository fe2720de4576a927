import QtQuick
import Nalvo

// Under the last reply: the coach can be wrong.
Item {
    id: note
    implicitHeight: label.implicitHeight + 8
    Text {
        id: label
        width: note.width
        y: 4
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("chat.disclaimer")
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: note.Theme.textSecondary
        opacity: 0
        transform: Translate { id: rise; y: 5 }
        Component.onCompleted: appear.start()
        ParallelAnimation {
            id: appear
            NumberAnimation { target: label; property: "opacity"; to: 0.65; duration: 450; easing.type: Easing.OutCubic }
            NumberAnimation { target: rise; property: "y"; to: 0; duration: 450; easing.type: Easing.OutCubic }
        }
    }
}
