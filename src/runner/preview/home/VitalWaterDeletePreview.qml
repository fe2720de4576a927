import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-water-delete": a water entry's deletion asked in its dialog.
VitalPreviewLauncher { mode: "water-delete" }
