import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// A month calendar for the plan's start date, from `first` to `last`; a
// tap on a day answers it.
PlanSheetFrame {
    id: sheet
    objectName: "startDateSheet"
    property date selected
    property date first
    property date last
    property int month: selected.getMonth()
    property int year: selected.getFullYear()
    readonly property var locale: Qt.locale(Tr.lang === "en" ? "en" : "ar")
    title: Tr.t("plan.start_date")

    RowLayout {
        width: parent.width
        StepCircle {
            objectName: "previousMonth"
            icon: "back"
            enabled: sheet.year * 12 + sheet.month > sheet.first.getFullYear() * 12 + sheet.first.getMonth()
            opacity: enabled ? 1 : 0.3
            tapAction: function () { if (sheet.month === 0) { sheet.month = 11; sheet.year-- } else sheet.month-- }
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.weight: Font.DemiBold
            text: sheet.locale.standaloneMonthName(sheet.month) + " " + sheet.year
        }
        StepCircle {
            objectName: "nextMonth"
            icon: "chevron"
            enabled: sheet.year * 12 + sheet.month < sheet.last.getFullYear() * 12 + sheet.last.getMonth()
            opacity: enabled ? 1 : 0.3
            tapAction: function () { if (sheet.month === 11) { sheet.month = 0; sheet.year++ } else sheet.month++ }
        }
    }
    DayOfWeekRow {
        width: parent.width
        locale: sheet.locale // qmllint disable type
        delegate: AppText {
            required property string shortName
            width: grid.cellWidth // over its column of days
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: shortName
        }
    }
    // Six rows of seven cells across the sheet's width: the grid sizes its
    // cells from its own size, so both are given here.
    MonthGrid {
        id: grid
        readonly property real cellWidth: (availableWidth - 6 * spacing) / 7
        readonly property real cellHeight: 40
        width: parent.width
        height: 6 * cellHeight + 5 * spacing + topPadding + bottomPadding
        month: sheet.month
        year: sheet.year
        locale: sheet.locale // qmllint disable type
        delegate: Item {
            id: cell
            required property var model
            objectName: "day_" + Qt.formatDate(cell.model.date, "yyyy-MM-dd")
            width: grid.cellWidth
            height: grid.cellHeight
            readonly property bool inRange: model.date >= new Date(sheet.first.getFullYear(), sheet.first.getMonth(), sheet.first.getDate())
                && model.date <= new Date(sheet.last.getFullYear(), sheet.last.getMonth(), sheet.last.getDate())
            readonly property bool chosen: model.year === sheet.selected.getFullYear() && model.month === sheet.selected.getMonth()
                && model.day === sheet.selected.getDate()
            opacity: model.month === grid.month ? (inRange ? 1 : 0.3) : 0
            Rectangle {
                anchors.centerIn: parent
                width: grid.cellHeight
                height: grid.cellHeight
                radius: width / 2
                color: cell.chosen ? sheet.Theme.accent : "transparent"
            }
            AppText {
                anchors.centerIn: parent
                color: cell.chosen ? "white" : sheet.Theme.textPrimary
                text: cell.model.day
            }
            TapHandler {
                enabled: cell.inRange && cell.model.month === grid.month
                onTapped: Nav.close(sheet.routeId, cell.model.date)
            }
        }
    }
}
