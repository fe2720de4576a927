import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-activity-edit": the sheet of "Yoga" in edit mode.
TrainingPreviewLauncher { itemTitle: "Yoga"; edit: true }
