import QtQuick
import QtQuick.Layouts
import Nalvo

// Do you enjoy the app? Closes with "yes" or "no" from its buttons.
ReviewDialogFrame {
    id: dialog
    symbol: "😊"
    titleKey: "review.enjoying_app"
    noKey: "common.no"
    yesKey: "common.yes"
}
