import QtQuick
import Nalvo

// Three wheels (day, month, year) over the allowed years; Done closes with
// {year, month, day}.
Column {
    id: sheet
    property int routeId
    property var years: []
    property int year
    property int month
    property int day
    spacing: 12

    SheetHeader { width: parent.width; title: Tr.t("settings.birthdate_label") }
    Row {
        width: parent.width
        OnbWheel {
            width: parent.width * 0.25
            height: 250
            labels: Array.from({ length: 31 }, function (_, i) { return i + 1 })
            chosen: sheet.day - 1
            choose: function (i) { sheet.day = i + 1 }
        }
        OnbWheel {
            width: parent.width * 0.45
            height: 250
            labels: Array.from({ length: 12 }, function (_, i) { return Tr.t("onboarding.month_" + (i + 1)) })
            chosen: sheet.month - 1
            choose: function (i) { sheet.month = i + 1 }
        }
        OnbWheel {
            width: parent.width * 0.3
            height: 250
            labels: sheet.years
            chosen: sheet.years.indexOf(sheet.year)
            choose: function (i) { sheet.year = sheet.years[i] }
        }
    }
    PrimaryButton {
        width: parent.width
        label: Tr.t("common.done")
        pressAction: function () { Nav.close(sheet.routeId, { year: sheet.year, month: sheet.month, day: sheet.day }) }
    }
}
