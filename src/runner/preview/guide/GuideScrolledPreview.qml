import QtQuick
import NalvoPreview
GuidePreviewLauncher { mode: "scrolled" }
