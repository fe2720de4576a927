import QtQuick
import Nalvo
import NalvoPreview

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/LoginBottomSheet.qml"
    fields: ({ email: "sara@example" })
    submit: true
}
