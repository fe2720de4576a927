import QtQuick
import Nalvo

// What the migration carries over, from its dry run; confirm to run it.
PlanSheetFrame {
    id: sheet
    objectName: "migrationSheet"
    property PlanWorkoutSectionState section
    property int sessionsMirrored
    property int daysScheduled
    title: Tr.t("migration.sheet_title")
    AppText {
        width: parent.width
        kind: Kit.Caption
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.t("migration.sheet_subtitle")
    }
    Repeater {
        model: [
            { emoji: "🏋️", text: Tr.t("migration.workouts_logged", { count: sheet.sessionsMirrored }), shown: sheet.sessionsMirrored > 0 },
            { emoji: "📅", text: Tr.t("migration.days_scheduled", { count: sheet.daysScheduled }), shown: sheet.daysScheduled > 0 },
            { emoji: "🎯", text: Tr.t("migration.weights_kept"), shown: true }
        ]
        delegate: Row {
            id: fact
            required property var modelData
            visible: modelData.shown
            width: sheet.width - 40
            spacing: 10
            KitEmoji { emoji: fact.modelData.emoji; size: 20 }
            AppText {
                width: parent.width - 30
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: fact.modelData.text
            }
        }
    }
    PlanOptionButton {
        objectName: "confirmMigration"
        width: parent.width
        primary: true
        emoji: "✨"
        label: Tr.t("migration.confirm")
        tapAction: function () { const s = sheet.section; Nav.close(sheet.routeId); if (s) s.runMigration() }
    }
}
