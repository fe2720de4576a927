import QtQuick
import Nalvo
// Screenshot route "home-delete-sheet".
HomePreviewLauncher { mode: "delete-sheet" }
