import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "steps-history-90".
StepsHistoryScreen { previewPeriod: 90 }
