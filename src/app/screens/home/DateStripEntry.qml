import QtQuick
import Nalvo

// One day of the home screen's strip: its label, the day of the month in a
// circle, and a ring of the day's calories against its budget.
Item {
    id: entry
    required property string dayKey
    required property int dayOfMonth
    required property string labelKey
    required property int labelWeight
    required property bool isToday
    required property bool isSelected
    required property real ratio
    required property bool over
    required property bool showRing
    required property bool showOutline
    property var selectAction: null

    objectName: "day_" + dayKey
    width: 52
    height: 80

    Text {
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        width: parent.width - 2
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t(entry.labelKey)
        font.pixelSize: 11
        font.weight: entry.labelWeight
        color: entry.isToday || entry.isSelected ? entry.Theme.textPrimary : entry.Theme.textSecondary
        elide: Text.ElideRight
    }

    Item {
        id: circle
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: label.bottom
        anchors.topMargin: 8
        width: 36
        height: 36

        KitShadow {
            visible: entry.isToday
            anchors.fill: parent
            radius: 18
            blur: 10
            offsetY: 3
            color: Qt.rgba(0.13, 0.45, 0.95, 0.35)
        }
        Rectangle {
            visible: entry.isSelected && entry.Theme.dark && !entry.isToday
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Rectangle {
            visible: entry.isToday
            anchors.fill: parent
            radius: 18
            gradient: Gradient {
                GradientStop { position: 0; color: "#42A5F5" }
                GradientStop { position: 1; color: "#1E63E9" }
            }
        }
        Text {
            anchors.centerIn: parent
            text: entry.dayOfMonth
            font.pixelSize: 14
            font.weight: entry.isToday || entry.isSelected ? Font.Bold : Font.Medium
            color: entry.isToday ? "white" : entry.Theme.textPrimary
        }
        ProgressRing {
            visible: entry.showRing
            anchors.fill: parent
            anchors.margins: -3
            strokeWidth: 2
            value: entry.ratio
            color: entry.over ? "#F44336" : "#4CAF50"
        }
        Rectangle {
            visible: entry.showOutline
            anchors.fill: parent
            anchors.margins: -3
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: entry.Theme.textSecondary
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: if (entry.selectAction) entry.selectAction(entry.dayKey) // qmllint disable type
    }
}
