import QtQuick
import Nalvo

// A text in one of the kit's styles: kind is Kit.ScreenTitle, Kit.Title,
// Kit.Section, Kit.Body, Kit.Caption, Kit.Value or Kit.Stat.
Text {
    property int kind: Kit.Body
    readonly property var textStyle: Kit.textStyle(kind)
    // Set explicitly so that right-to-left layouts mirror it to the right.
    horizontalAlignment: Text.AlignLeft
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.letterSpacing
    color: textStyle.secondary ? Theme.textSecondary : Theme.textPrimary
}
