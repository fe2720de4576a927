import QtQuick
import Nalvo

AuthSheetPreview {
    sheetSource: "qrc:/Nalvo/screens/auth/SignupBottomSheet.qml"
}
