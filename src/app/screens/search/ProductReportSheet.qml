import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// The report sheet of a product: one of six issues, optional details and the
// submit button; ProductReportSheetState stores the report. Its bottom edge
// rides above the on-screen keyboard.
Item {
    id: sheet
    objectName: "productReportSheet"
    property int routeId
    property ProductReportSheetState state: null
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: content.implicitHeight + 30 + 24 + keyboardInset

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: sheet.Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
    }

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Row {
            width: parent.width
            spacing: 10
            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "⚠️"; size: 22 }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 80
                kind: Kit.Title
                text: Tr.t("search.reportError")
            }
            CircleIconButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "close"
                tapAction: function () { Nav.close(sheet.routeId) }
            }
        }

        ListView {
            id: issues
            width: parent.width
            height: count * 46 + (count - 1) * 6
            spacing: 6
            interactive: false
            model: sheet.state ? sheet.state.issueLabels : []
            delegate: PressableScale {
                id: issue
                required property int index
                required property string modelData
                readonly property bool chosen: sheet.state !== null && sheet.state.issue === issue.index
                objectName: "issue" + issue.index
                width: issues.width
                height: 46
                tapAction: function () { sheet.state.issue = issue.index }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: issue.chosen ? sheet.Theme.surfaceRaised : "transparent"
                    border.width: 1
                    border.color: issue.chosen ? sheet.Theme.textPrimary : sheet.Theme.border
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Rectangle {
                            objectName: "issueMark"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            radius: 10
                            color: "transparent"
                            border.width: 2
                            border.color: issue.chosen ? sheet.Theme.textPrimary : sheet.Theme.textSecondary
                            Rectangle {
                                anchors.centerIn: parent
                                width: 10
                                height: 10
                                radius: 5
                                visible: issue.chosen
                                color: sheet.Theme.textPrimary
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: issue.modelData
                            color: sheet.Theme.textPrimary
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: details.lineHeight * 3 + 26
            radius: 12
            color: sheet.Theme.inputFill
            border.width: 1
            border.color: details.activeFocus ? sheet.Theme.textPrimary : sheet.Theme.border
            TextArea {
                id: details
                objectName: "reportDetails"
                readonly property real lineHeight: detailsMetrics.height
                anchors.fill: parent
                // Right to left in both languages: the hint too, which would
                // otherwise take the page's mirroring and turn it round.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                horizontalAlignment: Text.AlignRight
                wrapMode: TextEdit.Wrap
                font.pixelSize: 14
                color: sheet.Theme.textPrimary
                background: null
                padding: 12
                placeholderText: Tr.t("search.additionalDetailsOptional")
                placeholderTextColor: sheet.Theme.textSecondary
                text: sheet.state ? sheet.state.details : ""
                onTextChanged: if (sheet.state && text !== sheet.state.details) sheet.state.details = text
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                    details.focus = false
                    Qt.inputMethod.hide()
                }
                FontMetrics { id: detailsMetrics; font: details.font }
            }
        }

        PrimaryButton {
            objectName: "submitReport"
            label: Tr.t("search.submitReport")
            busy: sheet.state ? sheet.state.submitting : false
            pressAction: function () { sheet.state.submit() }
        }
    }
}
