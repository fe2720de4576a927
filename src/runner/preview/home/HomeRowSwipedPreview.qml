import QtQuick
import Nalvo
// Screenshot route "home-row-swiped".
HomePreviewLauncher { mode: "row-swiped" }
