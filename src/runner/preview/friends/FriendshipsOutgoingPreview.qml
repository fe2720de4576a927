import QtQuick
import NalvoPreview
// Screenshots: the outgoing tab.
FriendshipsPreview {
    tab: 1
}
