import QtQuick
import QtQuick.Controls
import Nalvo

// The log-in sheet.
AuthSheetSurface {
    id: sheet
    property int routeId
    readonly property alias formState: form
    readonly property bool busy: AuthController.isLoading

    LoginBottomSheetState { id: form; auth: AuthController }

    AuthSheetHeader {
        title: Tr.t("auth.login")
        actionText: Tr.t("auth.create_account")
        closeAction: function () { Nav.close(sheet.routeId) }
        action: function () {
            Nav.close(sheet.routeId)
            Nav.showSheet("qrc:/Nalvo/screens/auth/SignupBottomSheet.qml")
        }
    }
    Item { width: 1; height: 24 }
    AuthTextField {
        objectName: "emailField"
        hint: Tr.t("auth.email")
        iconName: "mail"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: form.email
        errorText: form.emailError !== "" ? Tr.t(form.emailError) : ""
        onEdited: (value) => form.email = value
    }
    Item { width: 1; height: 16 }
    AuthTextField {
        objectName: "passwordField"
        hint: Tr.t("auth.password")
        iconName: "lock"
        isPassword: true
        isPasswordVisible: AuthController.isPasswordVisible
        togglePasswordAction: function () { AuthController.togglePasswordVisibility() }
        text: form.password
        errorText: form.passwordError !== "" ? Tr.t(form.passwordError) : ""
        onEdited: (value) => form.password = value
    }
    Item { width: 1; height: 24 }
    AuthSubmitButton {
        objectName: "submitButton"
        width: parent.width
        label: Tr.t("auth.login")
        busy: sheet.busy
        onClicked: form._handleLogin()
    }
    Item { width: 1; height: 16 }
    AuthTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Tr.t("auth.forgot_password")
        onClicked: {
            Nav.close(sheet.routeId)
            Nav.showSheet("qrc:/Nalvo/screens/auth/ForgotPasswordBottomSheet.qml")
        }
    }
    Item { width: 1; height: 16 }
    Row {
        width: parent.width
        spacing: 12
        Rectangle { width: (parent.width - orText.width - 24) / 2; height: 1; color: "#BDBDBD"; anchors.verticalCenter: parent.verticalCenter }
        Text { id: orText; text: Tr.t("auth.or"); font.pixelSize: 14; color: "#9E9E9E" }
        Rectangle { width: (parent.width - orText.width - 24) / 2; height: 1; color: "#BDBDBD"; anchors.verticalCenter: parent.verticalCenter }
    }
    Item { width: 1; height: 16 }
    // The social buttons stay enabled while busy: the controller drops the call.
    AuthButton {
        visible: Qt.platform.os !== "android"
        width: parent.width
        label: Tr.t("auth.continue_with_apple")
        iconName: "apple"
        fill: "black"
        textColor: "white"
        onClicked: form.continueWithApple()
    }
    Item { width: 1; height: 16; visible: Qt.platform.os !== "android" }
    AuthButton {
        width: parent.width
        label: Tr.t("auth.continue_with_google")
        iconName: "google"
        fill: Qt.platform.os === "android" ? "black" : "white"
        textColor: Qt.platform.os === "android" ? "white" : "black"
        borderColor: Qt.platform.os === "android" ? "black" : "#E0E0E0"
        onClicked: form.continueWithGoogle()
    }
}
