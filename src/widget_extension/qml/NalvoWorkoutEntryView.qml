import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// Today's workout, rest day or no plan; a workout day invites to the plan.
WidgetContainer {
    id: root
    property workoutData record
    readonly property color accent: record.accented ? WidgetPalette.workoutAccent : WidgetPalette.secondaryText
    isArabic: record.isArabic
    link: "nalvo://open?go=plans"
    glow: record.accented ? WidgetPalette.withOpacity(WidgetPalette.workoutAccent, 0.09)
                          : WidgetPalette.withOpacity("white", 0.035)

    component TopRow: Row {
        spacing: 4
        Symbol { name: root.record.iconName; size: 10; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
        WidgetText { text: root.record.topText; size: 11; color: WidgetPalette.secondaryText; anchors.verticalCenter: parent.verticalCenter }
    }

    component StateBlock: ColumnLayout {
        id: block
        property int titleSize: 19
        spacing: root.record.isWorkout ? 3 : 2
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
                text: root.record.titleText
                weight: Font.Bold
                // Two lines at most: a longer title first shrinks, down to 70 %
                // of its size, and only then is cut with an ellipsis.
                size: !root.record.isWorkout ? block.titleSize
                      : WidgetTextFit.pixelSize(text, family, weight, block.titleSize, Math.ceil(block.titleSize * 0.7),
                                                titleBox.width, maximumLineCount, titleBox.height)
                wrapMode: root.record.isWorkout ? Text.Wrap : Text.NoWrap
                maximumLineCount: 2
                // The fixed rest and no-plan titles always fit: eliding them
                // would only make Qt open a fallback font for the ellipsis.
                elide: root.record.isWorkout ? Text.ElideRight : Text.ElideNone
            }
        }
        WidgetText {
            objectName: "workoutLine"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            visible: text !== ""
            text: root.record.lineText
            size: 12
            color: WidgetPalette.secondaryText
        }
    }

    component Pill: Rectangle {
        objectName: "browsePill"
        implicitWidth: pillRow.implicitWidth + 22
        implicitHeight: pillRow.implicitHeight + 12
        radius: height / 2
        color: WidgetPalette.withOpacity(WidgetPalette.workoutAccent, 0.22)
        border.color: WidgetPalette.withOpacity(WidgetPalette.workoutAccent, 0.45)
        border.width: 1
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            WidgetText { text: root.record.pillText; size: 12; weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            Symbol { name: root.record.arrowIcon; size: 10; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.medium ? medium : small
    }

    Component {
        id: small
        ColumnLayout {
            spacing: 0
            TopRow {}
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            StateBlock { titleSize: 19; Layout.fillWidth: true }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            // Made only on a workout day: a hidden pill would still load its font and symbol.
            Loader { active: root.record.isWorkout; visible: active; sourceComponent: Component { Pill {} } }
        }
    }

    Component {
        id: medium
        ColumnLayout {
            spacing: 0
            TopRow {}
            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Rectangle {
                    width: 56
                    height: 56
                    radius: 28
                    color: WidgetPalette.withOpacity(root.accent, 0.14)
                    Symbol { anchors.centerIn: parent; name: root.record.iconName; size: 24; color: root.accent }
                }
                StateBlock { titleSize: 22; Layout.fillWidth: true }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
            // Made only on a workout day: a hidden pill would still load its font and symbol.
            Loader { active: root.record.isWorkout; visible: active; sourceComponent: Component { Pill {} } }
        }
    }
}
