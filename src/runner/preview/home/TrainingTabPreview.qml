import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-tab": the home training tab.
VitalPreviewLauncher { mode: "tab"; tabIndex: 1; scrollTo: "trainingTab" }
