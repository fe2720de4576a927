import QtQuick
import Nalvo

// The welcome page: language, the sign-in roads and the way into e-mail
// sign-up and log-in.
LightOnlyScaffold {
    id: page
    color: "#FAFAFA"
    readonly property bool busy: AuthController.isLoading
    readonly property bool android: Qt.platform.os === "android"

    MainAuthPageState { id: pageState; auth: AuthController; language: LanguageController }

    Item {
        anchors.fill: parent
        anchors.margins: 24

        TapButton {
            id: languagePill
            objectName: "languagePill"
            anchors.left: parent.left
            anchors.top: parent.top
            implicitHeight: 36
            implicitWidth: pillContent.implicitWidth + 24
            accessibleName: pillLabel.text
            Rectangle { anchors.fill: parent; radius: 20; color: "#EEEEEE" }
            Row {
                id: pillContent
                anchors.centerIn: parent
                spacing: 6
                AuthIcon { anchors.verticalCenter: parent.verticalCenter; name: "globe"; size: 18; color: "black" }
                Text {
                    id: pillLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: pageState.pillText(LanguageController.isRTL)
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: "black"
                }
            }
            onClicked: Nav.showSheet("qrc:/Nalvo/screens/auth/LanguageSelectorSheet.qml")
        }

        // The title sits in the middle of the room between the pill and the
        // actions, which keep to the bottom.
        Column {
            width: parent.width
            y: languagePill.height + Math.max(0, (actions.y - languagePill.height - height) / 2)

            Text {
                width: parent.width
                text: Tr.t("auth.app_name")
                font.pixelSize: 48
                font.weight: Font.Bold
                color: "black"
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 24 }
            Text {
                width: parent.width
                text: Tr.t("auth.tagline")
                font.pixelSize: 32
                font.weight: Font.Bold
                color: "black"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                text: Tr.t("auth.subtitle")
                font.pixelSize: 16
                color: "#757575"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Column {
            id: actions
            width: parent.width
            anchors.bottom: parent.bottom

            AuthButton {
                visible: !page.android
                width: parent.width
                enabled: !page.busy
                label: Tr.t("auth.continue_with_apple")
                iconName: "apple"
                fill: "black"
                textColor: "white"
                onClicked: pageState.continueWithApple()
            }
            Item { visible: !page.android; width: 1; height: 16 }
            AuthButton {
                width: parent.width
                enabled: !page.busy
                label: Tr.t("auth.continue_with_google")
                iconName: "google"
                fill: page.android ? "black" : "white"
                textColor: page.android ? "white" : "black"
                borderColor: page.android ? "black" : "#E0E0E0"
                onClicked: pageState.continueWithGoogle()
            }
            Item { width: 1; height: 16 }
            AuthButton {
                width: parent.width
                enabled: !page.busy
                label: Tr.t("auth.signup_with_email")
                iconName: "mail"
                fill: "white"
                textColor: "black"
                borderColor: "#E0E0E0"
                onClicked: Nav.showSheet("qrc:/Nalvo/screens/auth/SignupBottomSheet.qml")
            }
            Item { width: 1; height: 32 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                Text {
                    text: Tr.t("auth.already_have_account")
                    font.pixelSize: 14
                    color: "#757575"
                }
                Text {
                    text: Tr.t("auth.login")
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "black"
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        enabled: !page.busy
                        onClicked: Nav.showSheet("qrc:/Nalvo/screens/auth/LoginBottomSheet.qml")
                    }
                }
            }
            Item { width: 1; height: 24 }
            Text {
                width: parent.width
                textFormat: Text.StyledText
                text: Tr.t("auth.agree_prefix") + "<u>" + Tr.t("auth.terms") + "</u>" + Tr.t("auth.and")
                      + "<u>" + Tr.t("auth.privacy") + "</u>"
                font.pixelSize: 12
                color: "#757575"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 16 }
        }
    }

    // While an account operation runs the page takes no touches.
    MouseArea {
        anchors.fill: parent
        visible: page.busy
    }
}
