import QtQuick
// Screenshot route "home-failed-dialog".
HomePreviewLauncher { mode: "failed-dialog" }
