import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-lift": the detail page of the first lift of three sets.
TrainingPreviewLauncher { lift: true }
