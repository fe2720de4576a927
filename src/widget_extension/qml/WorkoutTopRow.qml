import QtQuick
import NalvoWidgets

// The workout widget's top row: the day's symbol in its accent and "Today".
Row {
    id: row
    property workoutData record
    property color accent
    spacing: 4
    Symbol { name: row.record.iconName; size: 10; color: row.accent; anchors.verticalCenter: parent.verticalCenter }
    WidgetText { text: row.record.topText; size: 11; color: WidgetPalette.secondaryText; anchors.verticalCenter: parent.verticalCenter }
}
