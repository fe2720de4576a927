import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-lift-edit": the detail page of the first lift of three sets, in edit mode.
TrainingPreviewLauncher { lift: true; edit: true }
