import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-meals".
HomePreviewLauncher { mode: "meals" }
