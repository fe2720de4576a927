import QtQuick
import Nalvo
// Screenshot route "home-add-sheet".
HomePreviewLauncher { mode: "add-sheet" }
