import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "training-activity-tall": the sheet of "Yoga" dragged up to 95 % of the screen.
TrainingPreviewLauncher { itemTitle: "Yoga"; fraction: 0.95 }
