import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-water-sheet".
VitalPreviewLauncher { mode: "water-sheet" }
