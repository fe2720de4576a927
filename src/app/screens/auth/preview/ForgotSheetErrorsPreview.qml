import QtQuick

AuthSheetPreview {
    sheetSource: "qrc:/screens/auth/ForgotPasswordBottomSheet.qml"
    fields: ({ email: "sara@example.com " })
    submit: true
}
