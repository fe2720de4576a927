import QtQuick
import Nalvo
import NalvoPreview

KitGallery { page: "inputs" }
