import QtQuick
import NalvoPreview
GuidePreviewLauncher { mode: "tour"; step: 9 }
