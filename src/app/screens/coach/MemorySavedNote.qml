import QtQuick
import QtQuick.Layouts
import Nalvo

// A note that the coach saved something about the user.
RowLayout {
    id: note
    property string text
    spacing: 6
    Text {
        text: "🔖"
        font.pixelSize: 13
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: note.text
        wrapMode: Text.Wrap
        font.pixelSize: 13
        font.weight: Font.Medium
        color: note.Theme.textSecondary
    }
}
