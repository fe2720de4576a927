import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-macro-dialog".
HomePreviewLauncher { mode: "macro-dialog" }
