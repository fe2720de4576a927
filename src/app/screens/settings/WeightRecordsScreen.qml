import QtQuick
import QtQuick.Layouts
import Nalvo

// The weight history: period, tiles, chart and log; add with the weight
// sheet, delete by swiping a log row.
NalvoPageScaffold {
    id: page
    title: Tr.t("settings.weight_records")
    // Screenshots: the log row of this index shows swiped open.
    property int previewSwipedIndex: -1

    WeightRecordsScreenState {
        id: records
        user: UserController
        weights: WeightLogController
    }

    floatingActionButton: RecordsAddButton {
        width: page.width - 32
        pressAction: function () { records.showWeightInputSheet() }
    }

    Column {
        width: parent.width
        spacing: 16

        // No record at all.
        Column {
            width: parent.width
            visible: !records.hasRecords
            topPadding: 80
            spacing: 12
            KitEmoji {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                emoji: "⚖️"
                size: 64
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Title
                text: Tr.t("settings.no_weight_records")
                wrapMode: Text.Wrap
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Caption
                text: Tr.t("settings.log_weight_to_track")
                wrapMode: Text.Wrap
            }
        }

        NalvoSegmentedControl {
            width: parent.width
            visible: records.hasRecords
            options: records.periodOptions
            selected: records.period
            changeAction: function (days) { records.period = days }
        }

        StatGrid {
            width: parent.width
            visible: records.periodHasRecords
            tiles: records.tiles.map(t => ({ emoji: t.emoji, value: t.value, label: t.label, // qmllint disable type
                                           valueColor: t.tone ? page.Theme[t.tone] : "transparent" }))
        }

        AppCard {
            width: parent.width
            height: 268
            visible: records.periodHasRecords
            Item {
                width: page.width - 2 * page.sideSpacing - 32
                height: 268 - 32
                RowLayout {
                    id: chartHeading
                    width: parent.width
                    spacing: 8
                    AppText {
                        Layout.fillWidth: true
                        kind: Kit.Section
                        text: Tr.t("settings.weight_chart")
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        visible: records.hasTarget
                        width: 16
                        height: 3
                        radius: 1.5
                        color: page.Theme.success
                    }
                    AppText {
                        visible: records.hasTarget
                        kind: Kit.Caption
                        text: records.targetText
                    }
                }
                LineChart {
                    objectName: "weightChart"
                    anchors.top: chartHeading.bottom
                    anchors.topMargin: 8
                    anchors.bottom: parent.bottom
                    width: parent.width
                    series: records.chartSeries
                    xMin: records.xMin
                    xMax: records.xMax
                    yMin: records.yMin
                    yMax: records.yMax
                    gridStep: records.gridStep
                    xLabels: records.xLabels
                    tooltipText: function (index) { return records.tooltipText(index) }
                }
            }
        }

        AppCard {
            width: parent.width
            visible: records.periodHasRecords
            Column {
                width: page.width - 2 * page.sideSpacing - 32
                spacing: 12
                AppText {
                    width: parent.width
                    kind: Kit.Section
                    text: Tr.t("settings.records_log")
                }
                Repeater {
                    model: records.rows
                    delegate: WeightLogRow {
                        id: logRow
                        required property var row
                        required property string key
                        required property int index
                        width: parent.width
                        rowData: row
                        rowKey: key
                        swipedForPreview: index === page.previewSwipedIndex
                        confirmAction: function (k) { records.confirmDeleteRecord(k) }
                        Connections {
                            target: records
                            function onDeleteDeclined(recordId) { if (recordId === logRow.key) logRow.springBack() }
                        }
                    }
                }
            }
        }
    }
}
