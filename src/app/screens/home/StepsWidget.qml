import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Nalvo

// The home vital-data tab: water, burned calories and steps of the selected
// day, and the weight.
Item {
    id: tab
    objectName: "vitalTab"
    implicitHeight: column.implicitHeight + 32
    // Screenshots open the tab's sheets and dialogs through it.
    readonly property alias vitalState: vital

    StepsWidgetState {
        id: vital
        meals: MealsController
        user: UserController
        weights: WeightLogController
        fitness: FitnessController
        activities: ActivityLogController
        language: LanguageController
        shown: tab.visible
    }

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        AppText {
            width: parent.width
            kind: Kit.Title
            text: Tr.t("steps.vitalData")
        }

        // Water
        AppCard {
            objectName: "waterCard"
            width: parent.width
            implicitHeight: 64 + 2 * padding
            RowLayout {
                width: parent.width
                height: 64
                spacing: 8
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        width: parent.width
                        kind: Kit.Title
                        text: Tr.t("steps.litersAmount", { amount: vital.waterText })
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        kind: Kit.Caption
                        text: Tr.t("steps.waterConsumed")
                        elide: Text.ElideRight
                    }
                }
                Text { text: "💧"; font.pixelSize: 24 }
                VitalPill {
                    objectName: "waterAdd"
                    label: Tr.t("common.add")
                    color: Qt.rgba(0.13, 0.59, 0.95, 0.14)
                    textColor: "#1E88E5"
                    tapAction: function () { vital.openWaterSheet() }
                }
                VitalPill {
                    objectName: "waterLog"
                    label: Tr.t("steps.log")
                    color: tab.Theme.surfaceRaised
                    textColor: tab.Theme.textPrimary
                    tapAction: function () { vital.openWaterLog() }
                }
            }
        }

        // Burned calories
        AppCard {
            objectName: "burnedCard"
            width: parent.width
            implicitHeight: 56 + 2 * padding
            tapAction: function () { vital.openFitnessRecords() }
            RowLayout {
                width: parent.width
                height: 56
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText { width: parent.width; kind: Kit.Title; text: vital.burnedText }
                    AppText {
                        width: parent.width
                        kind: Kit.Caption
                        text: Tr.t("steps.burnedFromExercise")
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    width: 44; height: 44; radius: 22
                    color: Qt.rgba(1, 0.6, 0, 0.18)
                    Text { anchors.centerIn: parent; text: "🔥"; font.pixelSize: 22 }
                }
            }
        }

        // Steps: connect card until access is granted
        AppCard {
            objectName: "connectCard"
            visible: !vital.authorized
            width: parent.width
            implicitHeight: connectColumn.implicitHeight + 2 * padding
            Rectangle {
                x: -16; y: -16
                width: parent.width + 32; height: parent.height + 32
                radius: 20
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: tab.Theme.dark ? "#1A2B4A" : "#E3F2FD" }
                    GradientStop { position: 1; color: tab.Theme.dark ? "#262A57" : "#E8EAF6" }
                }
            }
            Column {
                id: connectColumn
                width: parent.width
                spacing: 10
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72; height: 72; radius: 18
                    color: tab.Theme.surface
                    Text { anchors.centerIn: parent; text: "👟"; font.pixelSize: 34 }
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    kind: Kit.Title
                    text: Tr.t("steps.connectStepsData")
                    wrapMode: Text.Wrap
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    kind: Kit.Caption
                    text: Tr.t("steps.connectStepsDesc")
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    width: parent.width
                    height: trackRow.implicitHeight + 20
                    radius: 14
                    color: tab.Theme.surface
                    RowLayout {
                        id: trackRow
                        x: 12; y: 10
                        width: parent.width - 24
                        spacing: 10
                        Text { text: "👟"; font.pixelSize: 20 }
                        Column {
                            Layout.fillWidth: true
                            AppText { width: parent.width; text: Tr.t("steps.trackDailySteps"); font.weight: Font.DemiBold; wrapMode: Text.Wrap }
                            AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("steps.accurateStats"); wrapMode: Text.Wrap }
                        }
                    }
                }
                PrimaryButton {
                    objectName: "connectButton"
                    width: parent.width
                    label: Tr.t("steps.connectAppleHealth")
                    busy: vital.busy
                    pressAction: function () { vital.connectHealth() }
                }
            }
        }

        // Steps card of the selected day
        AppCard {
            objectName: "stepsCard"
            visible: vital.authorized
            width: parent.width
            implicitHeight: stepsColumn.implicitHeight + 2 * padding
            tapAction: function () { vital.openStepsHistory() }
            Column {
                id: stepsColumn
                width: parent.width
                spacing: 12
                RowLayout {
                    width: parent.width
                    Column {
                        Layout.fillWidth: true
                        AppText { objectName: "stepsCount"; width: parent.width; kind: Kit.ScreenTitle; text: vital.stepsText }
                        AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("steps.stepsToday") }
                    }
                    Item {
                        width: 80; height: 80
                        ProgressRing {
                            anchors.fill: parent
                            value: vital.ringValue
                            strokeWidth: 6
                            color: vital.ringGreen ? "#4CAF50" : "#42A5F5"
                            trackColor: tab.Theme.track
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 68; height: 68; radius: 34
                            color: tab.Theme.surfaceRaised
                            Text { anchors.centerIn: parent; text: "👟"; font.pixelSize: 28 }
                        }
                    }
                }
                RowLayout {
                    width: parent.width
                    spacing: 8
                    VitalPill {
                        objectName: "goalChip"
                        label: Tr.t("steps.goalSteps", { count: vital.goalText }) + "  ✎"
                        color: tab.Theme.surfaceRaised
                        textColor: tab.Theme.textPrimary
                        tapAction: function () { vital.openGoalDialog() }
                    }
                    AppText {
                        objectName: "stepsStatus"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        kind: Kit.Caption
                        text: vital.achieved ? Tr.t("steps.goalAchieved")
                                             : Tr.t("steps.stepsRemaining", { count: vital.remainingText })
                        color: vital.achieved ? "#2E7D32" : tab.Theme.textSecondary
                        font.weight: vital.achieved ? Font.Bold : Font.Normal
                        // Two lines before eliding: the count must stay readable beside the goal.
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                VitalPill {
                    objectName: "problemChip"
                    visible: vital.showProblem
                    label: "❔ " + Tr.t("steps.stepsProblem")
                    color: Qt.rgba(1, 0.6, 0, 0.16)
                    textColor: "#EF6C00"
                    tapAction: function () { vital.openTroubleshooting() }
                }
                RowLayout {
                    width: parent.width
                    AppText { Layout.fillWidth: true; kind: Kit.Caption; text: Tr.t("steps.viewDetails"); color: tab.Theme.accent }
                    AppText { text: tab.LayoutMirroring.enabled ? "‹" : "›"; color: tab.Theme.accent }
                }
            }
        }

        // Weight
        AppCard {
            id: weightCard
            objectName: "weightCard"
            width: parent.width
            implicitHeight: weightColumn.implicitHeight + 2 * padding
            tapAction: function () { vital.openWeightRecords() }
            readonly property color trendColor: tab.Theme[vital.trendTone]
            Column {
                id: weightColumn
                width: parent.width
                spacing: 12
                RowLayout {
                    width: parent.width
                    Column {
                        Layout.fillWidth: true
                        spacing: 6
                        AppText { width: parent.width; text: "⚖️ " + Tr.t("steps.weight"); font.weight: Font.DemiBold }
                        Row {
                            // Mirrored to the start edge in Arabic, as the texts above.
                            anchors.left: parent.left
                            spacing: 4
                            AppText { id: weightValue; objectName: "currentWeight"; kind: Kit.ScreenTitle; text: vital.currentWeightText }
                            AppText { y: weightValue.baselineOffset - baselineOffset; kind: Kit.Caption; text: Tr.t("common.kg") }
                        }
                        Rectangle {
                            objectName: "weightBadge"
                            anchors.left: parent.left
                            visible: vital.badgeVisible
                            width: badgeText.implicitWidth + 16
                            height: 24
                            radius: 12
                            color: Qt.rgba(weightCard.trendColor.r, weightCard.trendColor.g, weightCard.trendColor.b, 0.1)
                            AppText {
                                id: badgeText
                                anchors.centerIn: parent
                                kind: Kit.Caption
                                color: weightCard.trendColor
                                text: (vital.badgeUp ? "↑ " : "↓ ") + Tr.t("steps.weightChangeKg", { value: vital.badgeText })
                            }
                        }
                    }
                    Item {
                        objectName: "sparkline"
                        visible: vital.sparkPoints.length >= 2
                        width: 120; height: 60
                        // Points come mirrored from the state in Arabic.
                        LayoutMirroring.enabled: false
                        Shape {
                            anchors.fill: parent
                            ShapePath {
                                strokeColor: "transparent"
                                fillColor: Qt.rgba(weightCard.trendColor.r, weightCard.trendColor.g, weightCard.trendColor.b, 0.1)
                                PathPolyline { path: vital.sparkArea }
                            }
                            ShapePath {
                                strokeColor: Qt.rgba(weightCard.trendColor.r, weightCard.trendColor.g, weightCard.trendColor.b, 0.3)
                                strokeWidth: 2
                                fillColor: "transparent"
                                capStyle: ShapePath.RoundCap
                                joinStyle: ShapePath.RoundJoin
                                PathPolyline { path: vital.sparkLine }
                            }
                        }
                        Repeater {
                            model: vital.sparkPoints
                            delegate: Rectangle {
                                required property var modelData
                                required property int index
                                readonly property bool last: index === vital.sparkPoints.length - 1
                                x: modelData.x - width / 2
                                y: modelData.y - height / 2
                                width: last ? 8 : 6; height: width; radius: width / 2
                                color: weightCard.trendColor
                                Rectangle {
                                    visible: parent.last
                                    anchors.centerIn: parent
                                    width: 4; height: 4; radius: 2
                                    color: "white"
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    width: parent.width
                    spacing: 12
                    Column {
                        AppText { kind: Kit.Caption; text: Tr.t("steps.startWeight") }
                        AppText { text: Tr.t("steps.weightValueKg", { value: vital.startWeightText }); font.weight: Font.DemiBold }
                    }
                    Rectangle { width: 1; height: 32; color: tab.Theme.divider }
                    Column {
                        Layout.fillWidth: true
                        AppText { kind: Kit.Caption; text: Tr.t("steps.goal") }
                        AppText { text: Tr.t("steps.weightValueKg", { value: vital.goalWeightText }); font.weight: Font.DemiBold }
                    }
                    VitalPill {
                        objectName: "recordWeight"
                        label: "+ " + Tr.t("steps.record")
                        color: "black"
                        textColor: "white"
                        tapAction: function () { vital.recordWeight() }
                    }
                }
            }
        }
    }
}
