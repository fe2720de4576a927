import QtQuick
import Nalvo
import NalvoPreview

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/ForgotPasswordBottomSheet.qml"
    fields: ({ email: "sara@example.com " })
    submit: true
}
