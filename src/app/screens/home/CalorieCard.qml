import QtQuick
import QtQuick.Layouts
import Nalvo

// The selected day's calories: what remains of the budget, and a ring of
// what was eaten.
AppCard {
    id: card
    property int remaining: 0
    property int eaten: 0
    property real ring: 0
    property bool over: false

    implicitHeight: 129
    padding: 20

    RowLayout {
        width: parent.width
        height: parent.height
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "remainingCalories"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: card.remaining
                font.pixelSize: 32
                font.weight: Font.Bold
                color: card.Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("home.remainingCalories")
                font.pixelSize: 14
                color: card.Theme.textSecondary
            }
        }
        Item {
            Layout.preferredWidth: 60
            Layout.preferredHeight: 60
            Layout.alignment: Qt.AlignVCenter
            ProgressRing {
                anchors.fill: parent
                strokeWidth: 5
                value: card.ring
                color: card.over ? "#F44336" : "#4CAF50"
                trackColor: card.Theme.track
            }
            Rectangle {
                anchors.centerIn: parent
                width: 50
                height: 50
                radius: 25
                color: card.Theme.surfaceRaised
                Column {
                    anchors.centerIn: parent
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "🔥"
                        font.pixelSize: 12
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.eaten
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        color: card.Theme.textPrimary
                    }
                }
            }
        }
    }
}
