import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-tab".
VitalPreviewLauncher { mode: "tab" }
