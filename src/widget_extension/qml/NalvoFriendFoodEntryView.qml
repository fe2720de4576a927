import QtQuick
import NalvoWidgets

// A friend's newest meal photo with name, meal and age over it, or the empty state.
WidgetContainer {
    id: root
    property friendData record
    isArabic: record.isArabic
    link: "nalvo://open?go=timeline"
    glow: WidgetPalette.withOpacity("white", 0.04)
    darkBackground: !record.hasImage

    PhotoFill {
        visible: root.record.hasImage
        x: -16
        y: -16
        width: root.width
        height: root.height
        image: root.record.photo
        radius: 22
        // Darkens the lower half toward the bottom so the texts stay readable.
        Rectangle {
            anchors.fill: parent
            radius: 22
            gradient: Gradient {
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 0.75; color: Qt.rgba(0, 0, 0, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
            }
        }
    }

    // English at the leading edge, Arabic at the trailing one: the left in both.
    Column {
        visible: root.record.hasImage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: -4
        anchors.rightMargin: -4
        anchors.bottomMargin: -4
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        spacing: 2
        // What friends typed, emoji included, drawn as pictures (ShadowedLine).
        ShadowedLine {
            objectName: "friendName"
            visible: root.record.name !== ""
            width: parent.width
            text: root.record.name
            size: 15
            weight: Font.Bold
            shadowColor: Qt.rgba(0, 0, 0, 0.4)
        }
        ShadowedLine {
            objectName: "friendSubtitle"
            width: parent.width
            text: root.record.subtitle
            size: 12
            minimumSize: 10
            color: Qt.rgba(1, 1, 1, 0.85)
            shadowColor: Qt.rgba(0, 0, 0, 0.4)
        }
    }

    Column {
        objectName: "friendEmpty"
        visible: !root.record.hasImage
        anchors.centerIn: parent
        width: parent.width + 8
        spacing: 8
        Symbol { name: "person.2.fill"; size: 26; color: WidgetPalette.secondaryText; anchors.horizontalCenter: parent.horizontalCenter }
        WidgetText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.record.emptyText
            size: 12
            color: WidgetPalette.secondaryText
        }
    }
}
