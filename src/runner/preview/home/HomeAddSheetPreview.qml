import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-add-sheet".
HomePreviewLauncher { mode: "add-sheet" }
