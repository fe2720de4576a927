import QtQuick
import Nalvo
// Screenshots: the weight records page with its newest log row swiped open.
WeightRecordsScreen {
    previewSwipedIndex: 0
}
