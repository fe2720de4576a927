import QtQuick
import Nalvo
// Screenshots: who reacted to the user's first meal with reactions.
TimelineScreen {
    previewOpen: "details"
}
