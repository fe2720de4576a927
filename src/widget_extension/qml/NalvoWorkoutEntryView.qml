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

    Loader {
        anchors.fill: parent
        sourceComponent: root.medium ? medium : small
    }

    Component {
        id: small
        ColumnLayout {
            spacing: 0
            WorkoutTopRow { record: root.record; accent: root.accent }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            WorkoutStateBlock { record: root.record; titleSize: 19; Layout.fillWidth: true }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            // Made only on a workout day: a hidden pill would still load its font and symbol.
            Loader { active: root.record.isWorkout; visible: active; sourceComponent: Component { WorkoutPill { record: root.record } } }
        }
    }

    Component {
        id: medium
        ColumnLayout {
            spacing: 0
            WorkoutTopRow { record: root.record; accent: root.accent }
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
                WorkoutStateBlock { record: root.record; titleSize: 22; Layout.fillWidth: true }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
            // Made only on a workout day: a hidden pill would still load its font and symbol.
            Loader { active: root.record.isWorkout; visible: active; sourceComponent: Component { WorkoutPill { record: root.record } } }
        }
    }
}
