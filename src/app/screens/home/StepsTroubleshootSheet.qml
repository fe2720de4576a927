import QtQuick
import QtQuick.Layouts
import Nalvo

// Offered when no steps show: ask for the health data access again.
VitalSheetFrame {
    id: sheet
    objectName: "stepsTroubleshootSheet"
    property StepsWidgetState vital: null
    emoji: "👟"
    tint: Qt.rgba(1, 0.6, 0, 0.18)
    title: Tr.t("steps.stepsDataProblem")

    Column {
        width: parent.width
        spacing: 18
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: Tr.t("steps.troubleshootDesc")
            wrapMode: Text.Wrap
        }
        RowLayout {
            width: parent.width
            spacing: 12
            VitalPill {
                Layout.fillWidth: true
                implicitHeight: 48
                label: Tr.t("common.cancel")
                color: sheet.Theme.surfaceRaised
                textColor: sheet.Theme.textPrimary
                tapAction: function () { Nav.close(sheet.routeId) }
            }
            VitalPill {
                objectName: "reRequest"
                Layout.fillWidth: true
                implicitHeight: 48
                label: Tr.t("steps.reRequestPermission")
                color: "#FB8C00"
                textColor: "white"
                tapAction: function () {
                    const v = sheet.vital
                    Nav.close(sheet.routeId)
                    v.reRequestPermission()
                }
            }
        }
    }
}
