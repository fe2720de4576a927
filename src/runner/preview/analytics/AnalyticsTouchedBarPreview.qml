import QtQuick
import Nalvo
// Screenshots: the analytics tab with today's calorie bar touched.
AnalyticsScreen {
    previewTouchedBar: 6
}
