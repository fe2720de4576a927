import QtQuick
import Nalvo
// Screenshots: the analytics tab over the last 3 days.
AnalyticsScreen {
    previewPeriod: 3
}
