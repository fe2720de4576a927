import QtQuick

AuthSheetPreview {
    sheetSource: "qrc:/screens/auth/SignupBottomSheet.qml"
}
