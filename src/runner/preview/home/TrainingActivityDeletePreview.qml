import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-activity-delete": the activity "Yoga"'s deletion asked in its dialog.
TrainingPreviewLauncher { itemTitle: "Yoga"; press: "deleteActivity" }
