import QtQuick
import NalvoWidgets

// The water widget's top row: the brand, then a drop and its title.
BrandTag {
    id: row
    property string title
    Symbol { name: "drop.fill"; size: 10; color: WidgetPalette.waterAccent; anchors.verticalCenter: parent.verticalCenter }
    WidgetText { text: row.title; size: 11; color: WidgetPalette.secondaryText; anchors.verticalCenter: parent.verticalCenter }
}
