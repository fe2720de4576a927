import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-delete-sheet".
HomePreviewLauncher { mode: "delete-sheet" }
