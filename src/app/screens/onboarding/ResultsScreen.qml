import QtQuick
import Nalvo

// An illustration: weight over six months with and without the app.
OnbScaffold {
    id: page
    // Time runs from right to left unless the language is English.
    readonly property bool english: Tr.lang === "en"
    readonly property color danger: page.Theme.danger
    progress: 0.28
    title: Tr.t("onboarding.results_title")
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { Onb.onbTo("HeightWeightScreen") }

    Item { width: 1; height: 16 }
    OnbReveal {
        width: page.bodyWidth
        height: card.height
        GlassCard {
            id: card
            width: page.bodyWidth
            Column {
                width: card.width - 32
                spacing: 12
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("onboarding.your_weight")
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: page.Theme.textPrimary
                }
                Item {
                    width: parent.width
                    height: 200
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    Item {
                        id: plot
                        width: parent.width
                        height: parent.height - 30
                        Repeater {
                            model: 7 // y = 70, 75, … 100
                            Rectangle {
                                required property int index
                                y: index * plot.height / 6
                                width: plot.width
                                height: 1
                                color: page.Theme.divider
                            }
                        }
                        OnbLineChart {
                            anchors.fill: parent
                            color: page.danger
                            fillOpacity: 0.15
                            points: page.english ? [[0, 100], [2.5, 90], [5, 95]] : [[0, 95], [2.5, 90], [5, 100]]
                        }
                        OnbLineChart {
                            anchors.fill: parent
                            color: page.Theme.accent
                            dots: true
                            dotFill: page.Theme.surface
                            points: page.english ? [[0, 100], [2.5, 85], [5, 80]] : [[0, 80], [2.5, 85], [5, 100]]
                        }
                    }
                    Text {
                        y: plot.height + 6
                        x: -50
                        width: 100
                        horizontalAlignment: Text.AlignRight
                        text: Tr.t(page.english ? "onboarding.month_1_label" : "onboarding.month_6_label")
                        font.pixelSize: 15
                        color: page.Theme.textSecondary
                    }
                    Text {
                        y: plot.height + 6
                        x: plot.width - 50
                        width: 100
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t(page.english ? "onboarding.month_6_label" : "onboarding.month_1_label")
                        font.pixelSize: 15
                        color: page.Theme.textSecondary
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    Repeater {
                        model: [{ key: "onboarding.nalvo_label", accent: true }, { key: "onboarding.without_nalvo", accent: false }]
                        Row {
                            required property var modelData
                            spacing: 8
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                radius: 4
                                color: modelData.accent ? page.Theme.accent : page.danger
                            }
                            Text {
                                text: Tr.t(modelData.key)
                                font.pixelSize: 16
                                color: page.Theme.textPrimary
                            }
                        }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.results_stat")
                    font.pixelSize: 15
                    color: page.Theme.textSecondary
                }
            }
        }
    }
}
