import QtQml
import Nalvo

// One option of a NalvoSegmentedControl: declare them with ids and pass
// `options: [first, second]`. Plain objects {value, label, emoji} work as well.
QtObject {
    property var value
    property string label
    property string emoji: ""
}
