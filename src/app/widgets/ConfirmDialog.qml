import QtQuick
import QtQuick.Layouts
import Nalvo

// Title, text, Cancel and the yes action; closes with true only for yes.
// A deletion may show a red bin above the title ("bin", or "binCircle" in a
// tinted circle), centre its texts and fill its yes action red.
Item {
    id: dialog
    property int routeId
    property string titleKey
    property string textKey
    property var textParams: ({})
    property string yesKey: "common.delete"
    property bool redYes: true
    property string icon
    property bool centred: false
    property bool filledYes: false

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 48

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: dialog.Theme.surface
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        Item {
            objectName: "confirmIcon"
            visible: dialog.icon !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: dialog.icon === "binCircle" ? 64 : 40
            Layout.preferredHeight: Layout.preferredWidth
            Rectangle {
                anchors.fill: parent
                visible: dialog.icon === "binCircle"
                radius: width / 2
                color: Qt.rgba(dialog.Theme.danger.r, dialog.Theme.danger.g, dialog.Theme.danger.b, 0.12)
            }
            BinIcon {
                anchors.centerIn: parent
                size: dialog.icon === "binCircle" ? 30 : 40
                color: dialog.Theme.danger
            }
        }
        AppText {
            objectName: "confirmTitle"
            Layout.fillWidth: true
            kind: Kit.Title
            // A heading under its icon is centred with it.
            horizontalAlignment: dialog.centred || dialog.icon !== "" ? Text.AlignHCenter : Text.AlignLeft
            text: Tr.t(dialog.titleKey)
            wrapMode: Text.Wrap
        }
        AppText {
            objectName: "confirmText"
            Layout.fillWidth: true
            horizontalAlignment: dialog.centred ? Text.AlignHCenter : Text.AlignLeft
            text: Tr.t(dialog.textKey, dialog.textParams)
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 24
            Repeater {
                model: [{ key: "common.cancel", yes: false }, { key: dialog.yesKey, yes: true }]
                delegate: Item {
                    id: action
                    required property var modelData
                    readonly property bool filled: modelData.yes && dialog.filledYes
                    objectName: modelData.yes ? "confirmYes" : "confirmNo"
                    implicitWidth: label.implicitWidth + (filled ? 40 : 0)
                    implicitHeight: filled ? 40 : label.implicitHeight
                    Rectangle {
                        anchors.fill: parent
                        visible: action.filled
                        radius: 12
                        color: dialog.Theme.danger
                    }
                    AppText {
                        id: label
                        anchors.centerIn: parent
                        text: Tr.t(action.modelData.key)
                        font.weight: action.modelData.yes && dialog.redYes ? Font.Bold : Font.DemiBold
                        color: action.filled ? "white"
                               : action.modelData.yes && dialog.redYes ? dialog.Theme.danger
                               : action.modelData.yes ? dialog.Theme.textPrimary : dialog.Theme.accent
                    }
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: action.filled ? 0 : -10
                        onClicked: Nav.close(dialog.routeId, action.modelData.yes)
                    }
                }
            }
        }
    }
}
