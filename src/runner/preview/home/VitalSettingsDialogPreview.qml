import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-settings-dialog".
VitalPreviewLauncher { mode: "settings-dialog" }
