import QtQuick

KitGallery { page: "inputs" }
