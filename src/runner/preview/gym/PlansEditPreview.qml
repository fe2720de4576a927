import QtQuick
// Screenshot route "plans-edit".
PlansTabPreview { show: "edit" }
