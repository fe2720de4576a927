import QtQuick
import Nalvo

// This day only (false) or every later same weekday (true).
PlanChoiceDialog {
    objectName: "applyFutureDialog"
    title: Tr.t("gym.apply_future_title")
    noLabel: Tr.t("gym.apply_this_only")
    yesLabel: Tr.t("gym.apply_all")
}
