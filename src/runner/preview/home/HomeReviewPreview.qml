import QtQuick
import Nalvo
// Screenshot route "home-review".
HomePreviewLauncher { mode: "review" }
