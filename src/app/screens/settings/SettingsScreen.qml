import QtQuick
import Nalvo 1.0
import "../../widgets/kit"

// The settings page, pushed by the profile avatar.
NalvoPageScaffold {
    title: Tr.t("settings.title")

    AppText {
        width: parent.width
        topPadding: 24
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Caption
        text: Tr.t("shell.coming_soon")
        wrapMode: Text.Wrap
    }
}
