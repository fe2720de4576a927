import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// One activity of the training log: viewed, edited or deleted.
Item {
    id: sheet
    objectName: "activitySheet"
    property int routeId
    property var activity
    readonly property alias sheetState: act
    // Opens tall, its actions fixed under a scrolling body; the handle
    // resizes it between half and nearly all of the screen.
    readonly property real sheetOpenFraction: 0.9
    readonly property real sheetMinFraction: 0.5
    readonly property real sheetMaxFraction: 0.95
    property real bodyHeight: 0

    implicitHeight: sheet.bodyHeight > 0 ? sheet.bodyHeight : column.implicitHeight + actions.implicitHeight + 20

    ActivityBottomSheetState {
        id: act
        fitness: FitnessController
        activities: ActivityLogController
        routeId: sheet.routeId
        activity: sheet.activity
    }

    MouseArea {
        anchors.fill: parent
        onClicked: sheet.forceActiveFocus()
    }

    Flickable {
        id: body
        objectName: "activityBody"
        width: parent.width
        height: parent.height - actions.implicitHeight - 12
        contentWidth: width
        contentHeight: column.implicitHeight + 8
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        MouseArea {
            width: body.contentWidth
            height: body.contentHeight
            onClicked: sheet.forceActiveFocus()
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                radius: 36
                color: Qt.rgba(0.13, 0.59, 0.95, 0.15)
                KitEmoji { anchors.centerIn: parent; emoji: act.emoji; size: 34 }
            }

            Text {
                visible: !act.editing
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: sheet.activity ? sheet.activity.name : ""
                font.pixelSize: 22
                font.weight: Font.Bold
                color: sheet.Theme.textPrimary
                wrapMode: Text.Wrap
            }
            TextField {
                objectName: "nameField"
                visible: act.editing
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: act.name
                placeholderText: Tr.t("widget.activityNameHint")
                placeholderTextColor: sheet.Theme.textSecondary
                color: sheet.Theme.textPrimary
                background: Rectangle { radius: 12; color: sheet.Theme.inputFill; border.color: sheet.Theme.border; border.width: 0.8 }
                font.pixelSize: 18
                onTextEdited: act.name = text
                onAccepted: sheet.forceActiveFocus()
            }

            // Items of their own, so that each sign stands before its text
            // in the app's reading order, whatever script the text is in.
            Row {
                id: sourceLine
                readonly property string src: sheet.activity ? sheet.activity.source : ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                spacing: 12
                Rectangle {
                    visible: sourceLine.src !== ""
                    width: sourceRow.implicitWidth + 16
                    height: sourceRow.implicitHeight + 6
                    radius: height / 2
                    color: sheet.Theme.background
                    Row {
                        id: sourceRow
                        anchors.centerIn: parent
                        spacing: 4
                        KitEmoji {
                            anchors.verticalCenter: parent.verticalCenter
                            emoji: sourceLine.src === "Apple Health" ? "⌚️" : "📝"
                            size: 12
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sourceLine.src
                            font.pixelSize: 13
                            color: sheet.Theme.textSecondary
                        }
                    }
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "📅"; size: 12 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: act.dateText
                        font.pixelSize: 13
                        color: sheet.Theme.textSecondary
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: [
                        { icon: "⏱️", label: "widget.durationFieldLabel", field: "duration" },
                        { icon: "🔥", label: "widget.caloriesFieldLabel", field: "calories" }
                    ]
                    delegate: Rectangle {
                        id: stat
                        required property var modelData
                        readonly property bool isDuration: stat.modelData.field === "duration"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 96
                        radius: 14
                        color: sheet.Theme.background
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 16
                            spacing: 4
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: stat.modelData.icon + " " + Tr.t(stat.modelData.label)
                                font.pixelSize: 13
                                color: sheet.Theme.textSecondary
                            }
                            Text {
                                visible: !act.editing
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: stat.isDuration ? act.durationText : act.caloriesText
                                font.pixelSize: 22
                                font.weight: Font.Bold
                                color: sheet.Theme.textPrimary
                            }
                            TextField {
                                objectName: stat.isDuration ? "durationField" : "caloriesField"
                                visible: act.editing
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                inputMethodHints: Qt.ImhDigitsOnly
                                text: stat.isDuration ? act.durationText : act.caloriesText
                                color: sheet.Theme.textPrimary
                                background: Rectangle { radius: 12; color: sheet.Theme.surface; border.color: sheet.Theme.border; border.width: 0.8 }
                                font.pixelSize: 20
                                onTextEdited: {
                                    if (stat.isDuration) act.durationText = text
                                    else act.caloriesText = text
                                }
                                onAccepted: sheet.forceActiveFocus()
                            }
                        }
                    }
                }
            }

            Text {
                visible: sheet.activity !== undefined && sheet.activity !== null
                         && (sheet.activity.distance > 0 || sheet.activity.hasHeartRate)
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: {
                    if (!visible) return ""
                    const lines = []
                    if (sheet.activity.distance > 0)
                        lines.push(Tr.t("widget.distanceLabel") + ": "
                                   + Tr.t("widget.distanceKm", { value: sheet.activity.distance.toFixed(2) }))
                    if (sheet.activity.hasHeartRate)
                        lines.push(Tr.t("widget.heartRateLabel") + ": "
                                   + Tr.t("widget.heartRateValue", { value: String(sheet.activity.heartRate) }))
                    return lines.join("\n")
                }
                font.pixelSize: 14
                color: sheet.Theme.textPrimary
            }

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("widget.intensityLabel")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: sheet.Theme.textPrimary
            }
            Rectangle {
                visible: !act.editing
                Layout.preferredWidth: pill.implicitWidth + 24
                Layout.preferredHeight: 34
                radius: 17
                color: sheet.Theme.background
                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 6
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "💥"; size: 14 }
                    Text {
                        objectName: "intensityPill"
                        anchors.verticalCenter: parent.verticalCenter
                        text: act.intensityLabel
                        font.pixelSize: 14
                        color: sheet.Theme.textPrimary
                    }
                }
            }
            RowLayout {
                visible: act.editing
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: ["خفيف", "متوسط", "شديد"]
                    delegate: Rectangle {
                        id: level
                        required property string modelData
                        readonly property bool selected: act.selectedIntensity === level.modelData
                        objectName: "intensityChip"
                        // Three equal parts of the row, whatever their labels.
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 38
                        radius: 19
                        color: level.selected ? sheet.Theme.textPrimary : "transparent"
                        border.width: level.selected ? 2 : 1
                        border.color: sheet.Theme.border
                        Text {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 12)
                            elide: Text.ElideRight
                            text: act.labelOf(level.modelData)
                            font.pixelSize: 14
                            font.weight: level.selected ? Font.Bold : Font.Normal
                            color: level.selected ? sheet.Theme.background : sheet.Theme.textPrimary
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: act.selectedIntensity = level.modelData
                        }
                    }
                }
            }

            Text {
                visible: act.editing || (sheet.activity !== undefined && sheet.activity !== null && sheet.activity.notes !== "")
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("widget.notesLabel")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: sheet.Theme.textPrimary
            }
            Rectangle {
                visible: !act.editing && sheet.activity !== undefined && sheet.activity !== null && sheet.activity.notes !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: notesText.implicitHeight + 20
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: sheet.Theme.border
                Text {
                    id: notesText
                    x: 10
                    y: 10
                    width: parent.width - 20
                    horizontalAlignment: Text.AlignLeft
                    text: sheet.activity ? sheet.activity.notes : ""
                    font.pixelSize: 14
                    color: sheet.Theme.textPrimary
                    wrapMode: Text.Wrap
                }
            }
            TextArea {
                objectName: "notesField"
                visible: act.editing
                Layout.fillWidth: true
                Layout.preferredHeight: 96
                text: act.notes
                placeholderText: Tr.t("widget.notesActivityHint")
                placeholderTextColor: sheet.Theme.textSecondary
                wrapMode: TextEdit.Wrap
                color: sheet.Theme.textPrimary
                horizontalAlignment: Text.AlignLeft
                background: Rectangle {
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: sheet.Theme.border
                }
                onTextChanged: if (text !== act.notes) act.notes = text
            }
        }
    }

    RowLayout {
        id: actions
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 12
        TrainingButton {
            objectName: act.editing ? "cancelEdit" : "deleteActivity"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: act.editing ? Tr.t("common.cancel") : "🗑 " + Tr.t("common.delete")
            outlined: true
            danger: !act.editing
            onClicked: act.editing ? act.cancelEdit() : act.confirmDelete()
        }
        TrainingButton {
            objectName: act.editing ? "saveActivity" : "editActivity"
            Layout.fillWidth: true
            Layout.preferredWidth: act.editing ? 2 : 1
            text: act.editing ? "✓ " + Tr.t("common.save_changes") : "✎ " + Tr.t("widget.editLabel")
            enabled: !act.busy
            onClicked: act.editing ? act.save() : act.startEdit()
        }
    }
}
