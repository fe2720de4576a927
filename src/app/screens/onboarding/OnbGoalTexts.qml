import QtQuick
import Nalvo 1.0

// The profile's goal, read once when the page opens, and its text of a family.
QtObject {
    property string goal: ""
    function text(family) { return Tr.t(Onb.goalKey(family, goal)) }
    Component.onCompleted: goal = UserController.profile.goal || ""
}
