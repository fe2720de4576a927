import QtQuick
import QtQuick.Layouts
import Nalvo

// Tells the user that a review request comes next. Closes with "yes"
// (Sure) or "no" (No thanks).
ReviewDialogFrame {
    id: dialog
    symbol: "⭐️⭐️⭐️⭐️⭐️"
    titleKey: "review.pre_rating_title"
    messageKey: "review.pre_rating_message"
    noKey: "review.no_thanks"
    yesKey: "review.sure"
}
