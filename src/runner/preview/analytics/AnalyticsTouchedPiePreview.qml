import QtQuick
import Nalvo
// Screenshots: the analytics tab scrolled to the macro chart with its
// protein section touched.
AnalyticsScreen {
    previewTouchedSection: 0
    previewContentY: 100000
}
