import QtQuick
import Nalvo

// White in both themes: the targets are computed while it waits; a failure
// stays on screen with Retry and Back.
LightOnlyScaffold {
    id: page
    property int routeId
    color: "white"

    LoadingScreenState { id: loading; plan: DietPlanController; routeId: page.routeId }
    // After the first frame.
    Component.onCompleted: Qt.callLater(loading.start) // qmllint disable type

    Column {
        anchors.centerIn: parent
        width: page.width - 48
        spacing: 16
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Tr.t(loading.failed ? "onboarding.error_preparing" : "onboarding.preparing_plan")
            font.pixelSize: 22
            font.weight: Font.Bold
            color: page.Theme.textPrimary
        }
        Text {
            visible: !loading.failed
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("onboarding.calculating")
            font.pixelSize: 16
            color: page.Theme.textSecondary
        }
        Item { width: 1; height: 24 }
        KitSpinner {
            visible: !loading.failed
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 36
            color: "black"
        }
        OnbPrimaryButton {
            visible: loading.failed
            width: parent.width
            label: Tr.t("common.retry")
            action: function () { loading.start() }
        }
        Text {
            visible: loading.failed
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t("onboarding.back")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: page.Theme.textSecondary
            padding: 8
            MouseArea { anchors.fill: parent; onClicked: Nav.close(page.routeId) }
        }
    }
}
