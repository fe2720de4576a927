import QtQuick
import Nalvo

// A code the product database does not know. Its back arrow closes it with
// false.
NalvoPageScaffold {
    id: page
    objectName: "productNotFoundScreen"
    property string barcode
    property string mealType
    title: Tr.t("camera.productNotFound")
    scrollable: false
    backAction: function () { Nav.close(page.routeId, false) }

    Column {
        width: parent.width
        spacing: 12
        topPadding: 48
        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "🔎"; size: 56 }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            kind: Kit.Body
            text: Tr.t("camera.productNotFoundMessage")
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: Kit.Caption
            text: page.barcode
        }
    }
}
