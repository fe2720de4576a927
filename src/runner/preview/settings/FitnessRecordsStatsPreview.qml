import QtQuick
import Nalvo
// Screenshots: the activity history page on its statistics tab.
FitnessRecordsScreen {
    initialTab: 1
}
