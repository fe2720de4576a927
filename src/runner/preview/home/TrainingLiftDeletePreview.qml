import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-lift-delete": a lift's deletion asked in its dialog.
TrainingPreviewLauncher { lift: true; press: "deleteSession" }
