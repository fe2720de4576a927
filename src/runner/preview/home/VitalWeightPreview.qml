import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-weight": the tab scrolled to the weight card.
VitalPreviewLauncher { mode: "tab"; scrollTo: "weightCard" }
