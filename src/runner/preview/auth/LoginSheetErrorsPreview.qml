import QtQuick
import Nalvo

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/LoginBottomSheet.qml"
    fields: ({ email: "sara@example" })
    submit: true
}
