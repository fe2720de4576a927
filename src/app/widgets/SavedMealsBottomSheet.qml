import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Nalvo

// The saved meals sheet: the saved meals and groups with a search, selection
// mode with its bar, and the groups view. Its state (SavedMealsSheetState)
// searches, selects and logs; this file lays it out. Dragging the handle
// resizes the sheet between half and nearly all of the screen.
Item {
    id: sheet
    objectName: "savedMealsSheet"
    property int routeId
    property var state: null
    readonly property real screenHeight: Window.height > 0 ? Window.height : 844
    readonly property real minExtent: 0.5
    readonly property real maxExtent: 0.95
    property real extent: 0.75
    readonly property bool selecting: state !== null && state.selectionMode
    readonly property bool groupsView: state !== null && state.groupsView

    implicitWidth: 390
    implicitHeight: screenHeight * extent

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.background
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    // ---- header card
    Rectangle {
        id: headerCard
        width: parent.width
        height: header.implicitHeight + 16
        radius: 20
        color: sheet.Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: sheet.Theme.divider }

        MouseArea {
            // The handle area drags the sheet; positions are taken on the
            // scene since the sheet moves under the finger.
            property real startY: 0
            property real startExtent: 0
            objectName: "sheetDrag"
            width: parent.width
            height: 28
            onPressed: mouse => {
                startY = mapToItem(null, mouse.x, mouse.y).y
                startExtent = sheet.extent
            }
            onPositionChanged: mouse => {
                const dy = mapToItem(null, mouse.x, mouse.y).y - startY
                sheet.extent = Math.max(sheet.minExtent, Math.min(sheet.maxExtent, startExtent - dy / sheet.screenHeight))
            }
        }

        ColumnLayout {
            id: header
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 40
                Layout.preferredHeight: 4
                radius: 2
                color: sheet.Theme.border
            }

            // Title row and, in selection mode, the selection header.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                RowLayout {
                    anchors.fill: parent
                    opacity: sheet.selecting ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("widget.savedMeals")
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        color: sheet.Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        objectName: "countChip"
                        implicitWidth: countText.implicitWidth + 20
                        implicitHeight: 28
                        radius: 14
                        color: sheet.Theme.surfaceRaised
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: Tr.t("widget.mealCount", { count: sheet.state ? sheet.state.totalCount : 0 })
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: sheet.Theme.textSecondary
                        }
                    }
                }
                RowLayout {
                    anchors.fill: parent
                    opacity: sheet.selecting ? 1 : 0
                    visible: opacity > 0
                    spacing: 8
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    Item {
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        KitIcon { anchors.centerIn: parent; name: "close"; size: 22; color: sheet.Theme.textPrimary }
                        MouseArea { anchors.fill: parent; onClicked: sheet.state.exitSelectionMode() }
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("widget.selectedCount", { count: sheet.state ? sheet.state.selectedCount : 0 })
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        color: sheet.Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "selectAll"
                        text: sheet.state && sheet.state.allVisibleSelected ? Tr.t("widget.clearSelection") : Tr.t("widget.selectAll")
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: sheet.Theme.accent
                        MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: sheet.state.toggleSelectAll() }
                    }
                }
            }

            // View switch.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                visible: !sheet.selecting
                radius: 12
                color: sheet.Theme.surfaceRaised
                Row {
                    anchors.fill: parent
                    anchors.margins: 4
                    Repeater {
                        model: [{ groups: false, key: "widget.tabItems" }, { groups: true, key: "widget.tabGroups" }]
                        delegate: Rectangle {
                            id: segment
                            required property var modelData
                            readonly property bool current: sheet.groupsView === modelData.groups
                            width: (parent.width) / 2
                            height: parent.height
                            radius: 9
                            color: current ? sheet.Theme.surface : "transparent"
                            Behavior on color { ColorAnimation { duration: 150 } }
                            // The raised option's shadow, drawn under it.
                            KitShadow {
                                anchors.fill: parent
                                z: -1
                                radius: segment.radius
                                blur: 6
                                color: sheet.Theme.cardShadow
                                opacity: segment.current ? 1 : 0
                                Behavior on opacity { NumberAnimation { duration: 150 } }
                            }
                            Text {
                                anchors.centerIn: parent
                                text: Tr.t(segment.modelData.key)
                                font.pixelSize: 14
                                font.weight: segment.current ? Font.Bold : Font.Normal
                                color: segment.current ? sheet.Theme.textPrimary : sheet.Theme.textSecondary
                            }
                            MouseArea { anchors.fill: parent; onClicked: sheet.state.showGroupsView(segment.modelData.groups) }
                        }
                    }
                }
            }

            // Search field.
            TextField {
                id: search
                objectName: "savedSearch"
                Layout.fillWidth: true
                text: sheet.state ? sheet.state.query : ""
                onTextEdited: sheet.state.query = text
                placeholderText: Tr.t("widget.searchSavedMeals")
                placeholderTextColor: sheet.Theme.textSecondary
                color: sheet.Theme.textPrimary
                font.pixelSize: 15
                horizontalAlignment: TextInput.AlignLeft
                leftPadding: 40
                rightPadding: 40
                topPadding: 10
                bottomPadding: 10
                EnterKey.type: Qt.EnterKeySearch
                background: Rectangle {
                    radius: 12
                    color: sheet.Theme.inputFill
                    KitEmoji {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        emoji: "🔍"
                        size: 15
                    }
                }
                // Above the field's text, not in its background: the field
                // takes every press that reaches it first.
                Item {
                    objectName: "savedSearchClear"
                    anchors.right: parent.right
                    width: 40
                    height: parent.height
                    visible: search.text.length > 0
                    KitIcon { anchors.centerIn: parent; name: "close"; size: 16; color: sheet.Theme.textSecondary }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            sheet.state.query = ""
                            search.clear()
                            search.focus = false
                            Qt.inputMethod.hide() // qmllint disable type
                        }
                    }
                }
            }

            // Enters selection mode.
            Rectangle {
                objectName: "selectMultiple"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                visible: !sheet.selecting && !sheet.groupsView
                radius: 21
                color: "transparent"
                border.width: 1
                border.color: sheet.Theme.accent
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    KitEmoji { emoji: "☑️"; size: 16; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("widget.addMultipleMeals")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: sheet.Theme.accent
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: sheet.state.enterSelectionMode() }
            }
        }
    }

    // ---- the list
    Item {
        id: body
        anchors.top: headerCard.bottom
        anchors.bottom: selectionBar.top
        width: parent.width

        SavedEmptyState {
            anchors.centerIn: parent
            visible: !sheet.groupsView && sheet.state !== null && sheet.state.visibleCount === 0
            symbol: sheet.state && sheet.state.totalCount === 0 ? "🔖" : "🔍"
            crossed: sheet.state !== null && sheet.state.totalCount > 0
            text: sheet.state && sheet.state.totalCount === 0 ? Tr.t("widget.noSavedMeals") : Tr.t("widget.noMatchingMeals")
        }
        SavedEmptyState {
            anchors.centerIn: parent
            visible: sheet.groupsView && sheet.state !== null && sheet.state.visibleGroupCount === 0
            symbol: sheet.state && sheet.state.groupCount === 0 ? "📁" : "🔍"
            crossed: sheet.state !== null && sheet.state.groupCount > 0
            text: sheet.state && sheet.state.groupCount === 0 ? Tr.t("widget.noGroups") : Tr.t("widget.noMatchingMeals")
        }

        ListView {
            id: itemsList
            objectName: "savedItems"
            anchors.fill: parent
            anchors.topMargin: 16
            visible: !sheet.groupsView
            clip: true
            spacing: 16
            model: sheet.state ? sheet.state.items : null
            boundsBehavior: Flickable.StopAtBounds
            footer: Item { height: 16 }
            delegate: SavedMealCard {
                id: mealCard
                x: 16
                width: itemsList.width - 32
                selecting: sheet.selecting
                onTapped: sheet.state.tapMeal(mealCard.mealId)
                onRemoveTapped: sheet.state.askRemove(mealCard.mealId)
            }
        }

        ListView {
            id: groupsList
            objectName: "savedGroups"
            anchors.fill: parent
            anchors.topMargin: 16
            visible: sheet.groupsView
            clip: true
            spacing: 16
            model: sheet.state ? sheet.state.groups : null
            boundsBehavior: Flickable.StopAtBounds
            footer: Item { height: 16 }
            delegate: SavedGroupCard {
                id: groupCard
                x: 16
                width: groupsList.width - 32
                onTapped: sheet.state.tapGroup(groupCard.groupId)
                onLongPressed: sheet.state.openGroupMenu(groupCard.groupId)
                onExpandTapped: sheet.state.toggleExpanded(groupCard.groupId)
            }
        }
    }

    // ---- selection bar
    Rectangle {
        id: selectionBar
        objectName: "selectionBar"
        readonly property real bottomInset: 16
        readonly property real fullHeight: 74 + bottomInset
        anchors.bottom: parent.bottom
        width: parent.width
        height: sheet.selecting ? fullHeight : 0
        clip: true
        color: sheet.Theme.surface
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Rectangle { width: parent.width; height: 1; color: sheet.Theme.divider }
        Rectangle { // the shadow cast upwards
            y: -6
            width: parent.width
            height: 6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: sheet.Theme.shadow }
            }
        }
        RowLayout {
            x: 16
            y: 12
            width: parent.width - 32
            height: 50
            spacing: 12
            Item {
                id: groupButton
                objectName: "saveAsGroup"
                readonly property bool enabledNow: sheet.state !== null && sheet.state.selectedExistingCount > 0
                Layout.preferredWidth: groupRow.implicitWidth + 8
                Layout.fillHeight: true
                Row {
                    id: groupRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitEmoji { emoji: "📁"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("widget.saveAsGroup")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: groupButton.enabledNow ? sheet.Theme.textPrimary : sheet.Theme.textSecondary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: groupButton.enabledNow
                    onClicked: sheet.state.saveSelectionAsGroup()
                }
            }
            PrimaryButton {
                objectName: "addSelected"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                icon: "+"
                label: Tr.t("widget.addSelected", { count: sheet.state ? sheet.state.selectedExistingCount : 0 })
                busy: sheet.state !== null && sheet.state.busy
                pressAction: sheet.state && sheet.state.selectedExistingCount > 0 ? () => sheet.state.addSelected() : null
            }
        }
    }
}
