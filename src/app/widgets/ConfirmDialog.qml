import QtQuick
import QtQuick.Layouts
import Nalvo

// Title, text, Cancel and the yes action; closes with true only for yes.
Item {
    id: dialog
    property int routeId
    property string titleKey
    property string textKey
    property var textParams: ({})
    property string yesKey: "common.delete"
    property bool redYes: true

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
        AppText {
            Layout.fillWidth: true
            kind: Kit.Title
            text: Tr.t(dialog.titleKey)
            wrapMode: Text.Wrap
        }
        AppText {
            Layout.fillWidth: true
            text: Tr.t(dialog.textKey, dialog.textParams)
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 24
            Repeater {
                model: [{ key: "common.cancel", yes: false }, { key: dialog.yesKey, yes: true }]
                delegate: AppText {
                    required property var modelData
                    objectName: modelData.yes ? "confirmYes" : "confirmNo"
                    text: Tr.t(modelData.key)
                    font.weight: modelData.yes && dialog.redYes ? Font.Bold : Font.DemiBold
                    color: modelData.yes && dialog.redYes ? dialog.Theme.danger
                           : modelData.yes ? dialog.Theme.textPrimary : dialog.Theme.accent
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -10
                        onClicked: Nav.close(dialog.routeId, parent.modelData.yes)
                    }
                }
            }
        }
    }
}
