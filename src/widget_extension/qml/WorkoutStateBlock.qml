import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// The workout widget's title (the workout, rest or no plan) and its line.
ColumnLayout {
    id: block
    property workoutData record
    property int titleSize: 19
    spacing: block.record.isWorkout ? 3 : 2
    // The title asks for the height of its text; where the widget has
    // less room the layout gives it less, and a workout's title shrinks
    // into that. The rest and no-plan titles are short and keep their size.
    Item {
        id: titleBox
        Layout.fillWidth: true
        Layout.preferredHeight: title.implicitHeight
        WidgetText {
            id: title
            objectName: "workoutTitle"
            width: titleBox.width
            horizontalAlignment: Text.AlignLeft
            text: block.record.titleText
            weight: Font.Bold
            // Two lines at most: a longer title first shrinks, down to 70 %
            // of its size, and only then is cut with an ellipsis.
            size: !block.record.isWorkout ? block.titleSize
                  : WidgetTextFit.pixelSize(text, family, weight, block.titleSize, Math.ceil(block.titleSize * 0.7),
                                            titleBox.width, maximumLineCount, titleBox.height)
            wrapMode: block.record.isWorkout ? Text.Wrap : Text.NoWrap
            maximumLineCount: 2
            // The fixed rest and no-plan titles always fit: eliding them
            // would only make Qt open a fallback font for the ellipsis.
            elide: block.record.isWorkout ? Text.ElideRight : Text.ElideNone
        }
    }
    WidgetText {
        objectName: "workoutLine"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        visible: text !== ""
        text: block.record.lineText
        size: 12
        color: WidgetPalette.secondaryText
    }
}
