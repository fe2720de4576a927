import QtQuick
import Nalvo

KitGallery { page: "inputs" }
