import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-activity-half": the sheet of "Yoga" dragged down to half the screen.
TrainingPreviewLauncher { itemTitle: "Yoga"; fraction: 0.5 }
