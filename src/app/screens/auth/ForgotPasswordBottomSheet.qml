import QtQuick
import QtQuick.Controls
import Nalvo

// The forgot-password sheet; it stays open after the mail is sent.
AuthSheetSurface {
    id: sheet
    property int routeId
    readonly property alias formState: form
    readonly property bool busy: AuthController.isLoading

    topInset: 24
    bottomInset: 8

    ForgotPasswordBottomSheetState { id: form; auth: AuthController }

    AuthSheetHeader {
        compact: true
        title: Tr.t("auth.forgot_password_title")
        closeAction: function () { Nav.close(sheet.routeId) }
    }
    Item { width: 1; height: 12 + 12 }
    Text {
        width: parent.width
        text: Tr.t("auth.forgot_password_description")
        font.pixelSize: 14
        color: "#757575"
        wrapMode: Text.Wrap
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
    Item { width: 1; height: 24 }
    AuthSubmitButton {
        objectName: "submitButton"
        width: parent.width
        label: Tr.t("auth.send_reset_link")
        busy: sheet.busy
        onClicked: form._handleResetPassword()
    }
    Item { width: 1; height: 16 }
}
