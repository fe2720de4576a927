import QtQuick

AuthSheetPreview {
    sheetSource: "qrc:/screens/auth/ForgotPasswordBottomSheet.qml"
}
