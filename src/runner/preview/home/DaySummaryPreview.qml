import QtQuick
import NalvoPreview
// Screenshot route "day-summary".
HomePreviewLauncher { mode: "day-summary" }
