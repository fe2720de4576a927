import QtQuick
import Nalvo

// The text of a ShimmerText, once for its base and once for its highlight.
Text {
    horizontalAlignment: Text.AlignLeft
    font.pixelSize: 14
    font.weight: Font.Medium
    lineHeight: 1.35
    maximumLineCount: 2
    wrapMode: Text.Wrap
    elide: Text.ElideRight
}
