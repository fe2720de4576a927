import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "home-review".
HomePreviewLauncher { mode: "review" }
