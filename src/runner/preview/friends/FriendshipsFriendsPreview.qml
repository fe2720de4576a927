import QtQuick
import NalvoPreview
// Screenshots: the friends tab.
FriendshipsPreview {
    tab: 2
}
