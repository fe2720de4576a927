import QtQuick
import QtQuick.Controls
import Nalvo

// The sign-up sheet.
AuthSheetSurface {
    id: sheet
    property int routeId
    readonly property alias formState: form
    readonly property bool busy: AuthController.isLoading

    SignupBottomSheetState { id: form; auth: AuthController }

    AuthSheetHeader {
        title: Tr.t("auth.create_account")
        actionText: Tr.t("auth.login")
        closeAction: function () { Nav.close(sheet.routeId) }
        action: function () {
            Nav.close(sheet.routeId)
            Nav.showSheet("qrc:/Nalvo/screens/auth/LoginBottomSheet.qml")
        }
    }
    Item { width: 1; height: 24 }
    AuthTextField {
        objectName: "nameField"
        hint: Tr.t("auth.name")
        iconName: "person"
        text: form.name
        errorText: form.nameError !== "" ? Tr.t(form.nameError) : ""
        onEdited: (value) => form.name = value
    }
    Item { width: 1; height: 16 }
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
        hint: Tr.t("auth.password_hint")
        iconName: "lock"
        isPassword: true
        isPasswordVisible: AuthController.isPasswordVisible
        togglePasswordAction: function () { AuthController.togglePasswordVisibility() }
        text: form.password
        errorText: form.passwordError !== "" ? Tr.t(form.passwordError) : ""
        onEdited: (value) => form.password = value
    }
    Item { width: 1; height: 16 }
    AuthTextField {
        objectName: "confirmPasswordField"
        hint: Tr.t("auth.confirm_password")
        iconName: "lock"
        isPassword: true
        isPasswordVisible: AuthController.isPasswordVisible
        togglePasswordAction: function () { AuthController.togglePasswordVisibility() }
        text: form.confirmPassword
        errorText: form.confirmPasswordError !== "" ? Tr.t(form.confirmPasswordError) : ""
        onEdited: (value) => form.confirmPassword = value
    }
    Item { width: 1; height: 24 }
    Text {
        visible: AuthController.errorMessage !== ""
        width: parent.width
        text: AuthController.errorMessage
        color: "#F44336"
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Item { width: 1; height: 16; visible: AuthController.errorMessage !== "" }
    AuthSubmitButton {
        objectName: "submitButton"
        width: parent.width
        label: Tr.t("auth.create_account")
        busy: sheet.busy
        onClicked: form._handleSignup()
    }
}
