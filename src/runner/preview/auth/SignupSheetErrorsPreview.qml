import QtQuick
import Nalvo
import NalvoPreview

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/SignupBottomSheet.qml"
    fields: ({ name: "", email: "sara@example.com", password: "12345", confirmPassword: "12346" })
    submit: true
}
