import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "steps-history-30".
StepsHistoryScreen { previewPeriod: 30 }
