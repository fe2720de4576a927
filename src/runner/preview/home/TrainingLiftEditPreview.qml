import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-lift-edit": the first lift's detail page in edit mode.
TrainingPreviewLauncher { lift: true; edit: true }
