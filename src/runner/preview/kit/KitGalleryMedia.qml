import QtQuick
import Nalvo

KitGallery { page: "media" }
