import QtQuick
import QtQuick.Layouts
import Nalvo

// One saved meal: picture or emoji, name, the four stored figures, and the
// add icon or, in selection mode, its tick.
Rectangle {
    id: card
    required property string mealId
    required property string name
    required property string emoji
    required property string imageUrl
    required property string calories
    required property string protein
    required property string carbs
    required property string fat
    required property bool selected
    property bool selecting: false
    readonly property bool ticked: selecting && selected
    signal tapped()
    signal removeTapped()

    implicitHeight: Math.max(84, texts.implicitHeight + 24)
    radius: 16
    color: ticked ? Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.06) : card.Theme.surface
    border.width: ticked ? 1.5 : 1
    border.color: ticked ? card.Theme.accent : card.Theme.border
    Behavior on color { ColorAnimation { duration: 150 } }

    MouseArea { anchors.fill: parent; onClicked: card.tapped() }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 60
            Layout.preferredHeight: 60
            radius: 12
            color: card.Theme.surfaceRaised
            clip: true
            MealImage {
                anchors.fill: parent
                imageUrl: card.imageUrl
                imageWidth: 60
                imageHeight: 60
                errorView: Component { KitEmoji { emoji: card.emoji; size: 28; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter } }
            }
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                Layout.rightMargin: card.selecting ? 0 : 18
                horizontalAlignment: Text.AlignLeft
                text: card.name
                font.pixelSize: 16
                font.weight: Font.Bold
                color: card.Theme.textPrimary
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                SavedMealBadge { emoji: "🔥"; value: card.calories }
                SavedMealBadge { emoji: "🥩"; value: card.protein }
                SavedMealBadge { emoji: "🍚"; value: card.carbs }
                SavedMealBadge { emoji: "🧈"; value: card.fat }
            }
        }
        Rectangle {
            objectName: "mealAction"
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            radius: 14
            color: card.ticked ? card.Theme.accent : "transparent"
            border.width: card.ticked ? 0 : 1.5
            border.color: card.selecting ? card.Theme.textSecondary : card.Theme.accent
            Behavior on color { ColorAnimation { duration: 150 } }
            KitIcon {
                anchors.centerIn: parent
                visible: !card.selecting
                name: "plus"
                size: 18
                color: card.Theme.accent
            }
            Text {
                anchors.centerIn: parent
                visible: card.ticked
                text: "✓"
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "white"
            }
        }
    }

    // Remove, in the top corner outside selection mode.
    Item {
        objectName: "removeMeal"
        visible: !card.selecting
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: 8
        width: 20
        height: 20
        KitEmoji { anchors.centerIn: parent; emoji: "🗑"; size: 14; color: "#E53935" }
        MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: card.removeTapped() }
    }
}
