import QtQuick
import Nalvo

// The switch between exercise names in the UI language ("ع") and in
// English ("EN"); the choice is kept on the device.
Rectangle {
    id: pill
    readonly property bool english: SettingsController.showExerciseEnglishNames

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: english ? Qt.rgba(pill.Theme.accent.r, pill.Theme.accent.g, pill.Theme.accent.b, 0.12) : pill.Theme.inputFill
    border.color: english ? pill.Theme.accent : pill.Theme.border
    border.width: english ? 1.2 : 0.8

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "translate"
            size: 16
            strokeWidth: 1.5
            color: pill.english ? pill.Theme.accent : pill.Theme.textSecondary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            font.weight: Font.Bold
            color: pill.english ? pill.Theme.accent : pill.Theme.textSecondary
            text: pill.english ? "EN" : "ع"
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: SettingsController.setExerciseEnglishNames(!pill.english)
    }
}
