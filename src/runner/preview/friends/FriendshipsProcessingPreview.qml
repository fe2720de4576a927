import QtQuick
import NalvoPreview
// Screenshots: the incoming tab while its first request is being accepted.
FriendshipsPreview {
    processFirst: true
}
