import QtQuick
import Nalvo

// Confirms turning a day into a rest day; the wording says whether
// something was logged on it.
PlanChoiceDialog {
    objectName: "makeRestDialog"
    property bool logged: false
    title: Tr.t("gym.make_rest_confirm_title")
    body: Tr.t(logged ? "gym.make_rest_confirm_logged" : "gym.make_rest_confirm_body")
    noLabel: Tr.t("common.cancel")
    yesLabel: Tr.t("gym.make_rest_day")
}
