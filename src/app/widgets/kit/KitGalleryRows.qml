import QtQuick

KitGallery { page: "rows" }
