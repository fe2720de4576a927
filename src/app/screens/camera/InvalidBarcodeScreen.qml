import QtQuick
import Nalvo

// A scanned code with Latin letters: why it cannot be a product barcode and
// how to scan one. "Try again" closes it with true (scanning resumes); the
// back arrow with no result, which ends the barcode road.
NalvoPageScaffold {
    id: page
    objectName: "invalidBarcodeScreen"
    property string scannedText
    title: ""
    backAction: function () { Nav.close(page.routeId) }
    bottomView: PrimaryButton {
        objectName: "invalidTryAgain"
        implicitHeight: 50
        label: Tr.t("camera.tryAgain")
        pressAction: function () { Nav.close(page.routeId, true) }
    }

    Column {
        width: parent.width
        spacing: 16

        AppText { width: parent.width; kind: Kit.ScreenTitle; wrapMode: Text.Wrap; text: Tr.t("camera.scanError") }
        AppText { width: parent.width; kind: Kit.Body; wrapMode: Text.Wrap; text: Tr.t("camera.scannedQrInsteadOfBarcode") }

        Rectangle {
            width: parent.width
            height: lettersBox.implicitHeight + 32
            radius: 16
            color: page.Theme.dark ? "#3A1F1F" : "#FDECEC"
            Column {
                id: lettersBox
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Row {
                    spacing: 8
                    Text { text: "⚠"; color: "#E53935"; font.pixelSize: 18 }
                    Text {
                        width: lettersBox.width - 30
                        wrapMode: Text.Wrap
                        text: Tr.t("camera.scannedCodeContainsLetters")
                        color: page.Theme.textPrimary
                        font.pixelSize: 14
                    }
                }
                Rectangle {
                    width: parent.width
                    height: scanned.implicitHeight + 20
                    radius: 10
                    color: page.Theme.surface
                    border.color: "#E57373"
                    border.width: 1
                    Text {
                        id: scanned
                        objectName: "scannedText"
                        anchors.centerIn: parent
                        width: parent.width - 20
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WrapAnywhere
                        text: page.scannedText
                        color: page.Theme.textPrimary
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        AppText { width: parent.width; kind: Kit.Section; wrapMode: Text.Wrap; text: Tr.t("camera.howToScanBarcodeCorrectly") }

        Row {
            id: examples
            width: parent.width
            spacing: 12
            Repeater {
                model: [
                    { image: "qrc:/pics/barcode.jpg", label: "camera.barcodeLabel", text: "camera.barcodeDescription", good: true },
                    { image: "qrc:/pics/qrcode.jpg", label: "camera.qrCodeLabel", text: "camera.qrCodeDescription", good: false }
                ]
                delegate: Rectangle {
                    id: example
                    required property var modelData
                    width: (examples.width - 12) / 2
                    height: exampleColumn.implicitHeight + 24
                    radius: 16
                    color: example.modelData.good ? (page.Theme.dark ? "#1E3A24" : "#E8F5E9")
                                                  : (page.Theme.dark ? "#3A1F1F" : "#FDECEC")
                    border.color: example.modelData.good ? "#66BB6A" : "#E57373"
                    border.width: 1
                    Column {
                        id: exampleColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 8
                        Image {
                            width: parent.width
                            height: 80
                            fillMode: Image.PreserveAspectFit
                            source: example.modelData.image
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Tr.t(example.modelData.label)
                            color: page.Theme.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: Tr.t(example.modelData.text)
                            color: page.Theme.textSecondary
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: tips.implicitHeight + 32
            radius: 16
            color: page.Theme.surfaceRaised
            Column {
                id: tips
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("camera.scanningTips") }
                Repeater {
                    model: ["camera.tipFindBarcode", "camera.tipBarcodeLines", "camera.tipBarcodeNumbersOnly", "camera.tipKeepDistance"]
                    delegate: Row {
                        id: tip
                        required property string modelData
                        width: tips.width
                        spacing: 8
                        Text { text: "✓"; color: "#43A047"; font.pixelSize: 15; font.weight: Font.Bold }
                        Text {
                            width: tip.width - 24
                            wrapMode: Text.Wrap
                            text: Tr.t(tip.modelData)
                            color: page.Theme.textPrimary
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }
    }
}
