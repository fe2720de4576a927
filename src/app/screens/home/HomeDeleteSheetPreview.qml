import QtQuick
// Screenshot route "home-delete-sheet".
HomePreviewLauncher { mode: "delete-sheet" }
