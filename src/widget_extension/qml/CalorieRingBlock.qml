import QtQuick
import NalvoWidgets

// The calories ring with what is left (or over) and its status in the middle.
Item {
    id: block
    property nalvoData record
    CalorieRing {
        anchors.fill: parent
        anchors.margins: -glowRadius
        progress: block.record.progress
        over: block.record.over
        lineWidth: 10
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 28
        spacing: 1
        WidgetText {
            objectName: "ringFigure"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: block.record.differenceText
            size: 22
            weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
        }
        WidgetText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: block.record.statusText
            size: 9
            color: WidgetPalette.secondaryText
        }
    }
}
