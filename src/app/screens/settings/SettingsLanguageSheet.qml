import QtQuick
import QtQuick.Layouts
import Nalvo

// The two languages, with fixed texts; the current one has a check mark.
Column {
    id: sheet
    property int routeId
    spacing: 4

    SheetHeader { width: parent.width; title: Tr.t("settings.language") }
    Repeater {
        model: [{ code: "ar_SA", label: "العربية", rtl: true }, { code: "en_US", label: "English", rtl: false }]
        delegate: PressableScale {
            required property var modelData
            width: sheet.width
            implicitHeight: 52
            tapAction: function () {
                LanguageController.setLanguage(modelData.code)
                Nav.close(sheet.routeId)
            }
            RowLayout {
                anchors.fill: parent
                spacing: 8
                AppText { text: modelData.label; kind: Kit.Section }
                Rectangle {
                    visible: !modelData.rtl
                    implicitWidth: beta.implicitWidth + 12
                    implicitHeight: beta.implicitHeight + 4
                    radius: 6
                    color: Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.12)
                    AppText { id: beta; anchors.centerIn: parent; text: Tr.t("common.beta"); font.pixelSize: 11; color: sheet.Theme.accent }
                }
                Item { Layout.fillWidth: true }
                AppText {
                    visible: LanguageController.isRTL === modelData.rtl
                    text: "✓"
                    color: sheet.Theme.accent
                    font.bold: true
                    font.pixelSize: 18
                }
            }
        }
    }
}
