import QtQuick
import Nalvo
import NalvoPreview

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/SignupBottomSheet.qml"
}
