import QtQuick
import Nalvo
// Screenshot route "home-macro-dialog".
HomePreviewLauncher { mode: "macro-dialog" }
