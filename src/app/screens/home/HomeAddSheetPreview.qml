import QtQuick
// Screenshot route "home-add-sheet".
HomePreviewLauncher { mode: "add-sheet" }
