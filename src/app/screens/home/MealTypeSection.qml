import QtQuick
import QtQuick.Layouts
import Nalvo

// One meal type of the selected day: a header with its totals and an add
// button, and under it the meals, newest first. A tap on the header folds
// the rows away and back.
Item {
    id: view
    // The section's row of MealSectionsModel.
    required property string mealType
    required property string labelKey
    required property string emoji
    required property int calories
    required property int protein
    required property int carbs
    required property int fat
    required property string summary
    required property bool expanded
    required property MealListModel meals
    property QtObject swipeBus: null
    property var addAction: null
    property var expandAction: null

    implicitHeight: header.height + rowsArea.height

    // Set once a frame has shown the section, cleared when it is hidden.
    property bool onScreen: false
    onVisibleChanged: if (!visible) onScreen = false
    Connections {
        target: view.Window.window
        enabled: view.visible && !view.onScreen
        function onFrameSwapped() { view.onScreen = true }
    }

    AppCard {
        id: header
        objectName: "sectionHeader"
        width: parent.width
        height: headerRow.implicitHeight + 24
        padding: 12
        radius: 16

        // Beneath the row, so that the add button takes its own taps.
        MouseArea {
            objectName: "sectionToggle"
            anchors.fill: parent
            anchors.margins: -12
            onClicked: if (view.expandAction) view.expandAction(!view.expanded) // qmllint disable type
        }

        RowLayout {
            id: headerRow
            width: parent.width
            spacing: 10
            KitEmoji {
                emoji: view.emoji
                size: 24
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t(view.labelKey)
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    color: view.Theme.textPrimary
                }
                Text {
                    objectName: "sectionSummary"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: view.summary
                    font.pixelSize: 12
                    color: view.Theme.textSecondary
                    lineHeight: 1.1
                }
            }
            KitIcon {
                name: "chevron"
                size: 22
                color: view.Theme.textSecondary
                // Points down while expanded; a quarter turn back when folded.
                rotation: view.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            }
            Rectangle {
                objectName: "sectionAdd"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 12
                color: view.Theme.surfaceRaised
                border.width: 1
                border.color: view.Theme.border
                KitIcon {
                    anchors.centerIn: parent
                    name: "plus"
                    size: 18
                    color: view.Theme.textPrimary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (view.addAction) view.addAction() // qmllint disable type
                }
            }
        }
    }

    Item {
        id: rowsArea
        objectName: "sectionRows"
        anchors.top: header.bottom
        width: parent.width
        clip: true
        height: view.expanded && mealRows.count > 0 ? rows.implicitHeight + 8 : 0
        // Only rows opened or folded on screen slide: laid out while the page
        // is made aside or hidden, they take their height at once, so the
        // page's first frame is the page as it stands.
        Behavior on height {
            enabled: view.onScreen
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }

        Column {
            id: rows
            objectName: "sectionRowsColumn"
            y: 8
            width: parent.width
            spacing: 8
            Repeater {
                id: mealRows
                model: view.meals
                delegate: MealListItem {
                    width: rows.width
                    swipeBus: view.swipeBus
                }
            }
        }
    }
}
