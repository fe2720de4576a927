import QtQuick
import Nalvo

// The keypad of the number sheets: 3 2 1 / 6 5 4 / 9 8 7 / backspace 0 dot
// from the start edge, then Cancel and Done. Without `withDot` the dot key
// is left out; `dotEnabled` greys it.
Column {
    id: pad
    property bool withDot: true
    property bool dotEnabled: true
    property bool doneEnabled: true
    signal digit(int value)
    signal dot()
    signal back()
    signal cancel()
    signal done()
    spacing: 10

    Repeater {
        model: [["3", "2", "1"], ["6", "5", "4"], ["9", "8", "7"], ["<", "0", "."]]
        Row {
            required property var modelData
            width: pad.width
            spacing: 10
            Repeater {
                model: modelData
                PressableScale {
                    id: key
                    required property string modelData
                    readonly property bool shown: modelData !== "." || pad.withDot
                    readonly property bool usable: shown && (modelData !== "." || pad.dotEnabled)
                    objectName: "key_" + modelData
                    width: (pad.width - 20) / 3
                    height: 56
                    tapAction: !usable ? null : function () {
                        if (key.modelData === "<") pad.back()
                        else if (key.modelData === ".") pad.dot()
                        else pad.digit(Number(key.modelData))
                    }
                    Rectangle {
                        width: key.width
                        height: key.height
                        radius: 14
                        visible: key.shown
                        opacity: key.usable ? 1 : 0.35
                        color: pad.Theme.surfaceRaised
                        Text {
                            anchors.centerIn: parent
                            text: key.modelData === "<" ? "⌫" : key.modelData
                            font.pixelSize: 26
                            font.weight: Font.DemiBold
                            color: pad.Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
    Row {
        width: pad.width
        spacing: 10
        PressableScale {
            id: cancelButton
            objectName: "keypadCancel"
            width: (pad.width - 10) / 2
            height: 54
            tapAction: function () { pad.cancel() }
            Rectangle {
                width: cancelButton.width
                height: cancelButton.height
                radius: 16
                color: pad.Theme.surfaceRaised
                border.width: 1
                border.color: pad.Theme.border
                Text { anchors.centerIn: parent; text: Tr.t("common.cancel"); color: pad.Theme.textPrimary; font.pixelSize: 16; font.weight: Font.Bold }
            }
        }
        PressableScale {
            id: doneButton
            objectName: "keypadDone"
            width: (pad.width - 10) / 2
            height: 54
            tapAction: pad.doneEnabled ? function () { pad.done() } : null
            Rectangle {
                width: doneButton.width
                height: doneButton.height
                radius: 16
                color: "black"
                opacity: pad.doneEnabled ? 1 : 0.3
                Text { anchors.centerIn: parent; text: Tr.t("common.done"); color: "white"; font.pixelSize: 16; font.weight: Font.Bold }
            }
        }
    }
}
