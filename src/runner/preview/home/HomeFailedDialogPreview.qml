import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-failed-dialog".
HomePreviewLauncher { mode: "failed-dialog" }
