import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-water-log".
VitalPreviewLauncher { mode: "water-log" }
