import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-activity": the sheet of the activity "Yoga".
TrainingPreviewLauncher { itemTitle: "Yoga" }
