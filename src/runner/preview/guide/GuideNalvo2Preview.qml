import QtQuick
import NalvoPreview
GuidePreviewLauncher { mode: "nalvo2" }
