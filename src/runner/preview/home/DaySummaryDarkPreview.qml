import QtQuick
import NalvoPreview
// Screenshot route "day-summary-dark": the dark card, shared.
HomePreviewLauncher { mode: "day-summary-dark" }
