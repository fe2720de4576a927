import QtQuick
import NalvoPreview
// Screenshots: the username sheet with a name another profile holds.
UsernameSheetPreview {
    typed: "bob"
}
