import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-row-swiped".
HomePreviewLauncher { mode: "row-swiped" }
