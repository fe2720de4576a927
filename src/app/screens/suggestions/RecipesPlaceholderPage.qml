import QtQuick
import Nalvo

// Stands in for the recipe list, a collection and the saved recipes until
// those screens are built.
NalvoPageScaffold {
    id: page
    property string titleKey
    property string name
    property string subtitle
    property string tag
    property string icon
    title: page.name !== "" ? page.name : Tr.t(page.titleKey)

    AppText {
        width: parent.width
        topPadding: 40
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Caption
        wrapMode: Text.Wrap
        text: Tr.t("shell.coming_soon")
    }
}
