import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-goal-dialog".
VitalPreviewLauncher { mode: "goal-dialog" }
