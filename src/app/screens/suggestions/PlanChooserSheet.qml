import QtQuick
import Nalvo

// A new plan: with the coach or built by hand; each closes the sheet first.
PlanSheetFrame {
    id: sheet
    objectName: "planChooserSheet"
    property PlanWorkoutSectionState section
    title: Tr.t("plan.new_plan")
    PlanOptionButton {
        width: parent.width
        primary: true
        emoji: "✨"
        label: Tr.t("plan.build_with_ai")
        tapAction: function () { const s = sheet.section; Nav.close(sheet.routeId); if (s) s.startWithAI() }
    }
    PlanOptionButton {
        width: parent.width
        emoji: "🛠️"
        label: Tr.t("plan.create_your_own")
        tapAction: function () { const s = sheet.section; Nav.close(sheet.routeId); if (s) s.startCreateOwn() }
    }
}
