import QtQuick
import Nalvo
// Screenshots: the timeline's Friends view.
TimelineScreen {
    previewOpen: "friends"
}
