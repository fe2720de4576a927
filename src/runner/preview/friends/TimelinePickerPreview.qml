import QtQuick
import Nalvo
// Screenshots: the reaction picker over the Friends view.
TimelineScreen {
    previewOpen: "picker"
}
