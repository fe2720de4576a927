import QtQuick
import Nalvo
// Screenshot route "home-failed-dialog".
HomePreviewLauncher { mode: "failed-dialog" }
