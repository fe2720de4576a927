import QtQuick
import QtQuick.Layouts
import Nalvo

// One exercise of a workout day: picture, name, prescription and whether it
// is logged (a green check when completed, else the logged sets or a chevron).
PressableScale {
    id: row
    property string name
    property string imgLink
    property string prescription
    property bool done: false
    property int loggedSets: 0
    property string setsText
    readonly property color doneColor: "#10B981"

    implicitWidth: 358
    implicitHeight: 76

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: row.Theme.surface
        border.color: row.done ? row.doneColor : row.Theme.border
        border.width: row.done ? 1.2 : 0.8
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        ExerciseThumb {
            Layout.alignment: Qt.AlignVCenter
            source: row.imgLink
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            AppText {
                width: parent.width
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: row.name
            }
            AppText {
                width: parent.width
                kind: Kit.Caption
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: row.prescription
            }
        }
        // Only the sign of the row's state is made: a green check, the
        // logged sets or a chevron.
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: row.done ? 26 : (row.loggedSets < 1 ? 20 : sign.implicitWidth)
            implicitHeight: 26
            Loader {
                id: sign
                anchors.centerIn: parent
                sourceComponent: row.done ? doneSign : row.loggedSets < 1 ? moreSign : setsSign
            }
            Component {
                id: doneSign
                Rectangle {
                    width: 24
                    height: 24
                    radius: 12
                    color: row.doneColor
                    KitIcon {
                        anchors.centerIn: parent
                        name: "check"
                        size: 16
                        color: "white"
                    }
                }
            }
            Component {
                id: moreSign
                KitIcon {
                    name: "chevron"
                    size: 20
                    color: row.Theme.textSecondary
                }
            }
            Component {
                id: setsSign
                AppText {
                    kind: Kit.Caption
                    text: row.setsText
                }
            }
        }
    }
}
