import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "steps-history-7".
StepsHistoryScreen { previewPeriod: 7 }
