import QtQuick

AuthSheetPreview {
    sheetSource: "qrc:/screens/auth/LoginBottomSheet.qml"
    fields: ({ email: "sara@example" })
    submit: true
}
