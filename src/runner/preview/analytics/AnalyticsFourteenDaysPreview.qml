import QtQuick
import Nalvo
// Screenshots: the analytics tab over the last 14 days, scrolled to the calorie bars.
AnalyticsScreen {
    previewPeriod: 14
    previewContentY: 420
}
