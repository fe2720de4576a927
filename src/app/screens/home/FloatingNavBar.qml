import QtQuick
import Nalvo

// The frosted tab bar: equal-width items over a highlight pill that slides
// to the current one. Items follow the reading direction (item 0 at the
// right in right-to-left). items: [{emoji, labelKey, avatar}].
Item {
    id: bar
    property int currentIndex: 0
    property var items: []
    property var keys: []
    property var tapAction: null
    property Item backdrop: null
    readonly property int count: items.length
    readonly property real slotWidth: count > 0 ? width / count : width
    readonly property bool dark: bar.Theme.dark

    KitShadow {
        anchors.fill: parent
        radius: 16
        blur: 20
        offsetY: 4
        outsideOnly: true
        color: Qt.rgba(0, 0, 0, bar.dark ? 0.30 : 0.08)
    }
    KitFrostedFill {
        anchors.fill: parent
        backdrop: bar.backdrop
        panel: bar
        radius: 16
        sigma: 20
        fill: Qt.rgba(bar.Theme.surface.r, bar.Theme.surface.g, bar.Theme.surface.b, bar.dark ? 0.60 : 0.72)
        borderColor: Qt.rgba(1, 1, 1, bar.dark ? 0.12 : 0.55)
    }

    Rectangle {
        id: pill
        objectName: "pill"
        // An index outside the items highlights nothing.
        visible: bar.currentIndex >= 0 && bar.currentIndex < bar.count
        y: 3
        width: bar.slotWidth - 6
        height: bar.height - 6
        radius: 12
        color: bar.Theme.surfaceRaised
        x: Kit.alignedX(Kit.slotAlignment(bar.currentIndex, bar.count), bar.width, bar.slotWidth,
                        bar.LayoutMirroring.enabled) + 3
        Behavior on x { NumberAnimation { duration: 340; easing.type: Easing.OutCubic } }
    }

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.items
            delegate: Item {
                id: item
                required property var modelData
                required property int index
                readonly property bool current: index === bar.currentIndex
                objectName: "navItem" + index
                width: bar.slotWidth
                height: bar.height
                Component.onCompleted: if (bar.keys && bar.keys[index]) bar.keys[index].bind(item)

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 4
                    spacing: 2
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 26
                        height: 26
                        CircleImage {
                            id: avatar
                            anchors.fill: parent
                            source: item.modelData.avatar || ""
                            visible: ready
                        }
                        KitEmoji {
                            anchors.centerIn: parent
                            visible: !avatar.ready
                            emoji: item.modelData.emoji
                            size: 22
                        }
                    }
                    Text {
                        objectName: "navLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: Tr.t(item.modelData.labelKey)
                        font.pointSize: Kit.pointSize(10.5)
                        font.weight: item.current ? Font.Bold : Font.Medium
                        color: item.current ? bar.Theme.textPrimary : bar.Theme.textSecondary
                        Behavior on color { ColorAnimation { duration: 240 } }
                        maximumLineCount: 1
                        // A label a little wider than its slot (a bold
                        // "Analytics") shrinks rather than losing letters.
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: Kit.pointSize(8)
                        elide: Text.ElideRight
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (bar.tapAction) bar.tapAction(item.index)
                }
            }
        }
    }
}
