import QtQuick
import Nalvo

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
