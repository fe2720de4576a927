import QtQuick
import Nalvo
import NalvoPreview

Column {
    id: content
    property int routeId
    spacing: 8
    SheetHeader { title: Tr.t("kit.sheet_title") }
    AppText { width: parent.width; kind: Kit.Body; text: Tr.t("kit.sheet_body"); wrapMode: Text.Wrap }
    Item { width: 1; height: 8 }
    PrimaryButton { label: Tr.t("common.done"); pressAction: () => Nav.close(content.routeId, "done") }
}
