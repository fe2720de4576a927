import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// One exercise of the picker. Several at once: a tap toggles it and an
// info button previews it. One at a time: a tap previews it and the add
// button chooses it.
Item {
    id: card
    property string name
    property string subtitle
    property string imgLink
    property bool added: false
    property bool picked: false
    property bool multiSelect: false
    property string addTip
    property var toggleAction
    property var previewAction
    property var chooseAction
    readonly property bool highlighted: multiSelect && (picked || added)

    implicitHeight: 76

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: card.highlighted ? Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.10) : card.Theme.surface
        border.color: card.highlighted ? card.Theme.accent : card.Theme.border
        border.width: card.highlighted ? 1.2 : 0.8
    }

    // Beneath the buttons of the card, which take their own taps.
    MouseArea {
        anchors.fill: parent
        enabled: !(card.multiSelect && card.added)
        onClicked: {
            if (card.multiSelect) card.toggleAction() // qmllint disable type
            else card.previewAction() // qmllint disable type
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        ExerciseThumb {
            Layout.alignment: Qt.AlignVCenter
            radius: 10
            source: card.imgLink
            emojiWhileLoading: true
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
                text: card.name
            }
            AppText {
                width: parent.width
                visible: card.subtitle !== ""
                kind: Kit.Caption
                color: card.added ? card.Theme.accent : card.Theme.textSecondary
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: card.subtitle
            }
        }
        StepCircle {
            Layout.alignment: Qt.AlignVCenter
            visible: card.multiSelect
            icon: "info"
            tip: Tr.t("gym.use_this_exercise")
            tapAction: card.previewAction
        }
        // The trailing control.
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36
            Rectangle {
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                color: card.multiSelect && (card.picked || card.added) || !card.multiSelect ? card.Theme.accent : "transparent"
                opacity: card.added ? 0.45 : 1
                border.color: card.Theme.accent
                border.width: 1.4
                KitIcon {
                    anchors.centerIn: parent
                    visible: !card.multiSelect || card.picked || card.added
                    name: card.multiSelect ? "check" : "plus"
                    size: 16
                    color: "white"
                }
            }
            ToolTip.visible: area.pressed
            ToolTip.text: !card.multiSelect ? card.addTip
                        : card.picked ? Tr.t("gym.remove_from_selection") : Tr.t("gym.add_to_selection")
            MouseArea {
                id: area
                anchors.fill: parent
                enabled: !(card.multiSelect && card.added)
                onClicked: {
                    if (card.multiSelect) card.toggleAction() // qmllint disable type
                    else card.chooseAction() // qmllint disable type
                }
            }
        }
    }
}
