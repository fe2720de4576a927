import QtQuick
import NalvoPreview
GuidePreviewLauncher { mode: "welcome" }
