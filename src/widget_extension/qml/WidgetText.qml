import QtQuick

// A widget text in Readex Pro; weight 500, 600 or 700 as the Parts name them.
Text {
    property int size: 12
    property int weight: Font.Medium
    readonly property string family: "Readex Pro"
    font.family: family
    font.pixelSize: size
    font.weight: weight
    color: "white"
}
