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
        padding: 0
        spacing: grid.spacing
        locale: sheet.locale // qmllint disable type
        delegate: AppText {
            required property string shortName
            width: grid.cellWidth // over its column of days
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: shortName
        }
    }
    // The month's weeks, from the one that holds its first day, under a
    // fixed height of six weeks so the sheet keeps its size from month to
    // month. Days of the months around it stay blank.
    Item {
        width: parent.width
        height: 6 * grid.cellHeight + 5 * grid.spacing
        Grid {
            id: grid
            readonly property real cellWidth: (width - 6 * spacing) / 7
            readonly property real cellHeight: 40
            readonly property date firstOfMonth: new Date(sheet.year, sheet.month, 1)
            readonly property int leading: (firstOfMonth.getDay() - sheet.locale.firstDayOfWeek + 7) % 7
            readonly property int days: new Date(sheet.year, sheet.month + 1, 0).getDate()
            readonly property date firstDay: new Date(sheet.first.getFullYear(), sheet.first.getMonth(), sheet.first.getDate())
            readonly property date lastDay: new Date(sheet.last.getFullYear(), sheet.last.getMonth(), sheet.last.getDate())
            width: parent.width
            columns: 7
            spacing: 6
            Repeater {
                model: grid.leading + grid.days
                delegate: Item {
                    id: cell
                    required property int index
                    readonly property int day: index - grid.leading + 1
                    readonly property date date: new Date(sheet.year, sheet.month, day)
                    readonly property bool inMonth: day >= 1
                    readonly property bool inRange: inMonth && date >= grid.firstDay && date <= grid.lastDay
                    readonly property bool chosen: inMonth && sheet.year === sheet.selected.getFullYear()
                        && sheet.month === sheet.selected.getMonth() && day === sheet.selected.getDate()
                    objectName: inMonth ? "day_" + Qt.formatDate(date, "yyyy-MM-dd") : ""
                    width: grid.cellWidth
                    height: grid.cellHeight
                    // The blanks before the first hold their columns: a hidden cell takes no place in a grid.
                    opacity: inMonth ? (inRange ? 1 : 0.3) : 0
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
                        text: cell.day
                    }
                    TapHandler {
                        enabled: cell.inRange
                        onTapped: Nav.close(sheet.routeId, cell.date)
                    }
                }
            }
        }
    }
}
