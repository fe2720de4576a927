import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property int enteredWeight: 0 // the height page's weight
    property int month: -1 // 0..11
    property int day: -1
    property int year: -1
    readonly property var years: Onb.birthYears()
    readonly property var days: Array.from({ length: 31 }, function (_, i) { return i + 1 })
    progress: 0.40
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.birth_date")
    subtitle: Tr.t("onboarding.customize_subtitle")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: month >= 0 && day > 0 && year > 0
    buttonAction: function () { Onb.saveBirthDate(page.year, page.month + 1, page.day, page.enteredWeight) }

    Item { width: 1; height: 16 }
    Row {
        width: page.bodyWidth
        Repeater {
            model: [{ key: "onboarding.month", kind: 0 }, { key: "onboarding.day", kind: 1 }, { key: "onboarding.year", kind: 2 }]
            Column {
                required property var modelData
                width: page.bodyWidth / 3
                spacing: 8
                AppText {
                    width: parent.width
                    kind: Kit.Title
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.t(modelData.key)
                }
                OnbWheel {
                    objectName: ["monthWheel", "dayWheel", "yearWheel"][modelData.kind]
                    width: parent.width
                    height: 300
                    labels: modelData.kind === 0 ? Array.from({ length: 12 }, function (_, i) { return Tr.t("onboarding.month_" + (i + 1)) })
                          : modelData.kind === 1 ? page.days : page.years
                    chosen: modelData.kind === 0 ? page.month : modelData.kind === 1 ? page.day - 1 : page.years.indexOf(page.year)
                    choose: function (i) {
                        if (modelData.kind === 0) page.month = i
                        else if (modelData.kind === 1) page.day = i + 1
                        else page.year = page.years[i]
                    }
                }
            }
        }
    }
}
