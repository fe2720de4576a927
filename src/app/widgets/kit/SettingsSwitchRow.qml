import QtQuick
import QtQuick.Layouts
import Nalvo

// A settings row ending in a switch. Only the switch takes touches; it shows
// `value` and calls changeAction(newValue) when toggled.
Item {
    id: row
    property string icon
    property string title
    property string subtitle
    property bool value: false
    property var changeAction: null

    implicitWidth: 300
    implicitHeight: content.implicitHeight + 16

    RowLayout {
        id: content
        x: 12
        y: 8
        width: row.width - 24
        height: row.height - 16
        spacing: 0
        SettingsIconTile {
            icon: row.icon
            tint: row.Theme.textPrimary
        }
        Item { implicitWidth: 12 }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            AppText {
                width: parent.width
                kind: Kit.Body
                font.weight: 600
                text: row.title
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            AppText {
                width: parent.width
                kind: Kit.Caption
                text: row.subtitle
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Item { implicitWidth: 8 }
        // On Qt Quick alone: a Controls switch would load that module and its
        // styles with the home screen's training tab, which holds this row.
        Item {
            id: toggle
            objectName: row.objectName !== "" ? row.objectName + "Switch" : ""
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 51
            Layout.preferredHeight: 31
            property bool checked: row.value
            // The knob's place from the start side: on the left when on in
            // right-to-left layouts, as a Controls switch mirrors it.
            readonly property real visualPosition: checked !== LayoutMirroring.enabled ? 1 : 0

            signal toggled()
            function flip() {
                checked = !checked
                toggled()
            }
            onToggled: {
                const next = checked
                if (row.changeAction) row.changeAction(next)
                checked = Qt.binding(() => row.value)
            }

            activeFocusOnTab: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: row.title
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onToggleAction: toggle.flip()
            Accessible.onPressAction: toggle.flip()
            Keys.onSpacePressed: toggle.flip()

            MouseArea {
                anchors.fill: parent
                onClicked: toggle.flip()
            }
            Rectangle {
                implicitWidth: 51
                implicitHeight: 31
                width: 51
                height: 31
                y: parent.height / 2 - height / 2
                radius: height / 2
                color: toggle.checked ? row.Theme.success : row.Theme.track
                Behavior on color { ColorAnimation { duration: 150 } }
                Rectangle {
                    width: 27
                    height: 27
                    radius: 13.5
                    y: 2
                    x: toggle.visualPosition * (parent.width - width - 4) + 2
                    color: "white"
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                }
            }
        }
    }
}
