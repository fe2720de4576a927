import QtQuick
import Nalvo
// Screenshot route "home-meals".
HomePreviewLauncher { mode: "meals" }
