import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "vital-troubleshoot".
VitalPreviewLauncher { mode: "troubleshoot" }
