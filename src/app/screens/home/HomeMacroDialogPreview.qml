import QtQuick
// Screenshot route "home-macro-dialog".
HomePreviewLauncher { mode: "macro-dialog" }
